#!/usr/bin/env bash
# Runs the multi-device sync simulation over a range of seeds and prints how many ran and which
# failed (each failing seed with its failures and its replay command).
#   scripts/simulate_long.sh [BUILD_DIR] [SEED_COUNT] [FIRST_SEED] [extra simulation options...]
# Defaults: build, 2000 seeds, from seed 1; JOBS seeds at a time (default 4). The simulation is
# built in BUILD_DIR if missing. Seeds take 2, 3 and 4 devices in turn; even seeds run with
# --holder (give --holder to run every seed so).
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
results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
export binary results
seq "$first" $(( first + count - 1 )) | xargs -P "${JOBS:-4}" -I{} bash -c '
  seed={}; devices=$(( seed % 3 + 2 )); holder=()
  if [ $(( seed % 2 )) -eq 0 ]; then holder=(--holder); fi
  if ! "$binary" --seed "$seed" --devices "$devices" "${holder[@]}" "$@" >"$results/$seed.log" 2>&1; then
    mv "$results/$seed.log" "$results/$seed.failed"
  fi' _ "$@"
failed=()
for log in "$results"/*.failed; do
  [ -e "$log" ] || continue
  grep -v "^ran " "$log" || true
  failed+=("$(basename "$log" .failed)")
done
echo "ran $count seeds, ${#failed[@]} failed${failed[*]:+: ${failed[*]}}"
[ "${#failed[@]}" -eq 0 ]
