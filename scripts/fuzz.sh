#!/usr/bin/env bash
# Fuzzes the level-document reader for a bounded time and fails if it finds a crash.
#   scripts/fuzz.sh [seconds]      (default 60)
# Builds only the fuzz target (the level-document reader of src/board/document and its entry point)
# with clang++, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, then
# runs it on the built-in levels. data/LevelJson and tests/fuzz/seeds (short inputs that put one
# field into a small level, see FuzzLevelDocument.cpp) only seed the run; new inputs are kept in
# build-fuzz/fuzz/corpus and anything that crashes in build-fuzz/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: scripts/fuzz.sh [seconds]   (a whole number above 0; default 60)" >&2
  exit 2
fi
build=build-fuzz
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "fuzz.sh: clang++ is missing (scripts/setup.sh installs clang and libclang-rt-14-dev)" >&2
  exit 1
fi

if ! grep -q '^add_subdirectory(fuzz)' tests/CMakeLists.txt; then
  echo "fuzz.sh: tests/CMakeLists.txt does not add the fuzz targets; add the line: add_subdirectory(fuzz)" >&2
  exit 1
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_FUZZ=ON -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_SDL=OFF -DQUORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_level_document -j "$(nproc)"

mkdir -p "$build/fuzz/corpus" "$build/fuzz/artifacts"
log="$build/fuzz/last-run.log"
echo "== fuzzing the level document reader for ${seconds}s (log: $log) =="
status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/tests/fuzz_level_document" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict=tests/fuzz/level_document.dict -artifact_prefix="$build/fuzz/artifacts/" \
  "$build/fuzz/corpus" data/LevelJson tests/fuzz/seeds >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log" >&2
  echo "fuzz.sh: the fuzzer found a crash (exit $status); the input is in $build/fuzz/artifacts/" >&2
  echo "         replay it with: $build/tests/fuzz_level_document <that file>" >&2
  exit "$status"
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
echo "No crash."
