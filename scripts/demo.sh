#!/usr/bin/env bash
# Builds and runs the main demonstration: the C host (examples/c_demo). Arguments go to it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DKURNO_SANITIZE=OFF
exec "$root/build/examples/kurno_c_demo" "$@"
