#!/usr/bin/env bash
# Configures and builds the fuzz targets alone: scripts/fuzz_build.sh DIR [cmake options...]
# Clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer; the tree holds only the
# libraries' code the targets link (no tests, benchmarks, examples or user interface).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKURNO_SANITIZE=ON -DKURNO_BUILD_FUZZ=ON -DKURNO_BUILD_TESTS=OFF -DKURNO_BUILD_BENCH=OFF \
  -DKURNO_BUILD_EXAMPLES=OFF -DKURNO_BUILD_UI=OFF "$@" >/dev/null
cmake --build "$dir" -j "${KURNO_JOBS:-$(nproc)}" --target kurno_fuzz_targets
