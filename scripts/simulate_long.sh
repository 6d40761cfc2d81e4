#!/usr/bin/env bash
# Runs the multi-device sync simulation over a range of seeds and prints how many ran and which
# failed (each failing seed with its replay command).
#   scripts/simulate_long.sh [BUILD_DIR] [SEED_COUNT] [FIRST_SEED] [extra simulation options...]
# Defaults: build, 2000 seeds, from seed 1. The simulation is built in BUILD_DIR if missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
count="${2:-2000}"
first="${3:-1}"
shift $(( $# < 3 ? $# : 3 ))
binary="$dir/testing/kurno_sync_simulation"
if [ ! -x "$binary" ]; then
  cmake --build "$dir" --target kurno_sync_simulation
fi
last=$(( first + count - 1 ))
# Seeds vary the number of devices too: 2, 3 or 4 in turn.
failed=()
ran=0
for devices in 2 3 4; do
  log="$(mktemp)"
  seeds=()
  for (( seed = first; seed <= last; seed++ )); do
    if (( seed % 3 == devices - 2 )); then seeds+=("$seed"); fi
  done
  for seed in "${seeds[@]}"; do
    ran=$(( ran + 1 ))
    if ! "$binary" --seed "$seed" --devices "$devices" "$@" >"$log" 2>&1; then
      failed+=("$seed")
      grep -v '^ran ' "$log" || true
    fi
  done
  rm -f "$log"
done
echo "ran $ran seeds, ${#failed[@]} failed${failed:+: ${failed[*]}}"
[ "${#failed[@]}" -eq 0 ]
