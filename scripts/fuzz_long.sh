#!/usr/bin/env bash
# Runs every fuzz target for longer than CI does, one after the other, and prints per target how
# many inputs ran, the coverage reached and whether it failed.
#   scripts/fuzz_long.sh [SECONDS_PER_TARGET] [TARGET...]   (default 600 seconds, every target)
# Builds build-fuzz first (scripts/fuzz_build.sh). What each run finds stays in
# build-fuzz/fuzz/long/<target>/ (new inputs, and crash-* files for failures) with its log; the
# repository's seeds (fuzz/corpus/) are only read. Exits non-zero when any target failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
shift || true
build="$root/build-fuzz"

"$root/scripts/fuzz_build.sh" "$build"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# targets.txt: one line a target: name, longest input, dictionary ("-" for none).
mapfile -t lines < "$build/fuzz/targets.txt"
failed=()
summary=()
for line in "${lines[@]}"; do
  read -r name max_len dict <<< "$line"
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  work="$build/fuzz/long/$name"
  mkdir -p "$work/found"
  options=(-seed=0 -max_len="$max_len" -max_total_time="$seconds" -print_final_stats=1
           -artifact_prefix="$work/")
  if [ "$dict" != "-" ]; then options+=(-dict="$dict"); fi
  echo "== $name: ${seconds}s"
  status=passed
  if ! "$build/fuzz/${name}_fuzz" "${options[@]}" "$work/found" "$root/fuzz/corpus/$name" > "$work/log" 2>&1; then
    status=FAILED
    failed+=("$name")
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)"
  coverage="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$work/log" | tail -1 || true)"
  summary+=("$(printf '%-16s %-7s %12s executions  %s' "$name" "$status" "${runs:-?}" "${coverage:-}")")
  if [ "$status" = FAILED ]; then
    grep -E 'ERROR|broken promise|SUMMARY|Test unit written' "$work/log" | head -5 | sed 's/^/    /' || true
  fi
done
echo "== summary (${seconds}s per target)"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]} (inputs and logs in $build/fuzz/long/)"
  exit 1
fi
