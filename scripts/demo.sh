#!/usr/bin/env bash
# Builds and runs the main demonstration.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DKURNO_SANITIZE=OFF
if [ -x "$root/build/examples/kurno_demo" ]; then
  exec "$root/build/examples/kurno_demo" "$@"
fi
echo "The end-to-end demonstration is not built yet; the libraries and their tests are in build/."
