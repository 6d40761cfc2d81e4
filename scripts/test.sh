#!/usr/bin/env bash
# The project's one test command: installs what is missing, then runs these stages in order.
#   format   every tracked C/C++ file is as .clang-format wants (scripts/format.sh --check)
#   build    the normal build (tests, benchmarks, user interface) and all its tests; then the
#            benchmarks (`ctest -C bench -L bench`, outside a plain `ctest`), once each on small sizes.
#            With --ci it builds only what the install, consumer and benchmarks need (target
#            kurno_deliverables: libraries, user interface, examples, benchmarks) at -O1 without
#            debug information (its benchmarks only run once on small sizes there, as a check that
#            they work; figures come from a normal build), and leaves the tests to the asan stage,
#            which compiles and runs every one of them with warnings as errors too: CI compiles
#            each test once, not twice
#   install  installs that build into a staging directory (build/stage) and builds and runs
#            cmake/consumer-test against it, through the CMake package and through pkg-config
#   minimal  configures the libraries alone (tests, benchmarks, examples and user interface off),
#            so that no package only the tests need becomes required
#   asan     AddressSanitizer + UndefinedBehaviorSanitizer build, every test but the benchmarks
#            (which it does not build). The test programs' own sources compile at -O0 and with
#            AddressSanitizer alone (KURNO_TEST_COMPILE_OPTIONS): -O0 gives them about 40 % less
#            compile time, and leaving UndefinedBehaviorSanitizer's checks out of the test bodies
#            (GoogleTest's macros expand to a great many of them) about 40 % more, while the code
#            they test keeps -O1 and both sanitizers
#   tsan     ThreadSanitizer build of the GoogleTest programs that define a test labelled
#            "threads" (target kurno_thread_test_programs; see cmake/KurnoHelpers.cmake for how a
#            test joins them), and those tests. No user interface (Qt is not instrumented, so its
#            threads would only give false reports), no examples, benchmarks or other programs
#            Both sanitizer builds and the fuzz build compile at -O1 with line tables only (-g1),
#            and under CI with no debug information at all (-g0): enough for the sanitizers'
#            reports, and far cheaper to compile than -O2 with full debug information. They and CI's build stage compile each target's sources in batches
#            (KURNO_UNITY_BUILD): the heavy headers are parsed once a batch instead of once a file.
#            Both sanitizer builds run each GoogleTest program as shards of about 60 tests a
#            process (KURNO_TESTS_PER_PROCESS), not a process a test: every test still runs, and
#            the sanitizers' start-up and leak check at exit, which cost each process about a
#            CPU-second with its system time (an asan test process faults in about 570 MB of
#            shadow and heap whatever it runs), are paid once a shard.
#            Every build here links with LLVM's linker, lld (KURNO_LINKER): the objects are the
#            same, and the asan build's links take about 40 % less processor time than the GNU
#            linker's.
#   fuzz     the fuzz targets (fuzz/) built with Clang, libFuzzer, AddressSanitizer and
#            UndefinedBehaviorSanitizer in build-fuzz, each run for KURNO_FUZZ_SECONDS (default
#            10) from its seed corpus; scripts/fuzz_long.sh runs them longer
# Usage: scripts/test.sh [--ci] [STAGE...]   (no stage: all of them)
# --ci, or CI=true in the environment, treats compiler warnings as errors and narrows the build
# stage as above. KURNO_JOBS caps the parallel jobs of builds and tests (default: one a core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

ci=false
if [ "${CI:-}" = "true" ]; then ci=true; fi
stages=()
for arg in "$@"; do
  case "$arg" in
    --ci) ci=true ;;
    format | build | install | minimal | asan | tsan | fuzz) stages+=("$arg") ;;
    *) echo "usage: scripts/test.sh [--ci] [format|build|install|minimal|asan|tsan|fuzz]..." >&2; exit 2 ;;
  esac
done
if [ ${#stages[@]} -eq 0 ]; then stages=(format build install minimal asan tsan fuzz); fi
werror=OFF
if [ "$ci" = true ]; then werror=ON; fi

"$root/scripts/deps.sh"

# A freed block stays poisoned until 64 MB of later frees push it out (ASan's default, 256 MB, made
# each test process fault in and recycle a quarter of a gigabyte: 15-30 % of the stage's test time).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=64}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
jobs="${KURNO_JOBS:-$(nproc)}"

# LLVM's linker (package lld) links every build here (see the head of this file).
linker=(-DKURNO_LINKER=lld)
# CI's sanitizer and fuzz trees have no line tables (reports name functions, not lines): that saves
# a few CPU-minutes of CI's budget; a local run keeps them.
sanitizer_debug=-g1
if [ "$ci" = true ]; then sanitizer_debug=-g0; fi
sanitizer_flags=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 $sanitizer_debug -DNDEBUG"
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 $sanitizer_debug -DNDEBUG" -DKURNO_UNITY_BUILD=ON
  -DKURNO_TESTS_PER_PROCESS=60 "${linker[@]}")

build_and_test() {
  local dir="$1"; shift
  "$root/scripts/build.sh" "$dir" -DKURNO_WERROR="$werror" "$@"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

stage_format() { "$root/scripts/format.sh" --check; }
stage_build() {
  local options=(-DKURNO_WERROR="$werror" -DKURNO_SANITIZE=OFF -DKURNO_TSAN=OFF -DKURNO_BUILD_BENCH=ON
    "${linker[@]}")
  if [ "$ci" = true ]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g0 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g0 -DNDEBUG" \
      -DKURNO_UNITY_BUILD=ON >/dev/null
    cmake --build "$root/build" -j "$jobs" --target kurno_deliverables
  else
    "$root/scripts/build.sh" "$root/build" "${options[@]}"
    ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --timeout 600
  fi
  # One after another: each measures its own floor, which a neighbour's load would skew.
  ctest --test-dir "$root/build" --output-on-failure -C bench -L bench --timeout 900
}
stage_asan() {
  build_and_test "$root/build-asan" -DKURNO_SANITIZE=ON -DKURNO_BUILD_BENCH=OFF "${sanitizer_flags[@]}" \
    "-DKURNO_TEST_COMPILE_OPTIONS=-O0;-fno-sanitize=undefined"
}

stage_install() {
  local stage="$root/build/stage" consumer="$root/build/consumer"
  if [ ! -f "$root/build/build.ninja" ]; then
    echo "the install stage installs the normal build: run the build stage first" >&2
    return 1
  fi
  rm -rf "$stage" "$consumer"
  DESTDIR="$stage" cmake --install "$root/build" --prefix /usr/local >/dev/null
  local prefix="$stage/usr/local" with_ui=OFF
  if [ -n "$(find "$prefix" -name 'libkurno_qt6_ui.so' -print -quit)" ]; then with_ui=ON; fi
  cmake -S "$root/cmake/consumer-test" -B "$consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DWITH_UI="$with_ui" -DCMAKE_COMPILE_WARNING_AS_ERROR="$werror" >/dev/null
  cmake --build "$consumer"
  "$consumer/consumer_cmake"
  "$consumer/consumer_pkgconfig"
}

# Configure only: the libraries compile from the same sources with the same flags in the normal
# build; what differs here is which folders and packages take part. The packages of the tests,
# benchmarks and user interface are hidden from CMake, so a dependency on one of them fails here.
# Those hiding variables go unused when nothing asks for the packages, which is the point: CMake's
# warning that they were not used is left out (--no-warn-unused-cli).
stage_minimal() {
  rm -rf "$root/build-minimal"
  cmake -S "$root" -B "$root/build-minimal" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKURNO_BUILD_TESTS=OFF -DKURNO_BUILD_BENCH=OFF -DKURNO_BUILD_EXAMPLES=OFF -DKURNO_BUILD_UI=OFF \
    -DKURNO_WERROR="$werror" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_OpenSSL=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >/dev/null
  echo "the libraries configure without tests, benchmarks, examples and user interface"
}

# Only tests labelled "threads" run here, and all of them are GoogleTest tests: the programs
# without one stay unbuilt (ctest lists them as *_NOT_BUILT, outside the label).
stage_tsan() {
  cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKURNO_WERROR="$werror" -DKURNO_TSAN=ON -DKURNO_BUILD_UI=OFF -DKURNO_BUILD_BENCH=OFF \
    -DKURNO_BUILD_EXAMPLES=OFF "${sanitizer_flags[@]}" >/dev/null
  cmake --build "$root/build-tsan" -j "$jobs" --target kurno_thread_test_programs
  ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs" --timeout 600 -L threads
}

stage_fuzz() {
  "$root/scripts/fuzz_build.sh" "$root/build-fuzz" -DKURNO_WERROR="$werror" "${sanitizer_flags[@]}" \
    -DKURNO_FUZZ_SECONDS="${KURNO_FUZZ_SECONDS:-10}"
  # The targets run side by side: the stage takes about as long as one of them.
  ctest --test-dir "$root/build-fuzz" --output-on-failure -j "$jobs" -L fuzz
}

timings=()
for stage in "${stages[@]}"; do
  echo "== $stage"
  start=$SECONDS
  "stage_$stage"
  timings+=("$stage $((SECONDS - start))s")
done
echo "== done in ${SECONDS}s: ${timings[*]}"
