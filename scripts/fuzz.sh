#!/usr/bin/env bash
# Fuzzes the readers of outside input for a bounded time and fails if it finds a crash.
#   scripts/fuzz.sh TARGET SECONDS [--fast]   one target, on one core
#   scripts/fuzz.sh campaign SECONDS [JOBS]   every target in turn, SECONDS each on JOBS cores
#                                             (default: all of them), in the fast build
#
# Targets:
#   level   the level-document reader of src/board/document, seeded with the built-in levels and
#           tests/fuzz/seeds (short inputs that put one field into a small level, see
#           FuzzLevelDocument.cpp)
#   script  the reader of headless scripts (--script), seeded with tests/fuzz/script_seeds
#   table   the reader of the data tables (config, shop, stringtable), seeded with the built-in
#           tables (the first byte of an input picks the table, see FuzzDataTable.cpp)
#   packs   the readers of what a content server sends: the pack manifest, the index list and the
#           zip container of the index pack, seeded with tests/fuzz/pack_seeds
#
# Two builds, both with clang++ and libFuzzer: build-fuzz/ adds AddressSanitizer and
# UndefinedBehaviorSanitizer (and checks the code's contracts, as every sanitizer build does) and is
# the one for short runs (scripts/test.sh) and for replaying a
# crash; build-fuzz-fast/ has libFuzzer alone, several times the executions a second, for long
# runs (--fast, and the campaign). New inputs are kept in build-fuzz/fuzz/<target>/corpus (shared by
# both builds) and anything that crashes in build-fuzz/fuzz/<target>/artifacts.
#
# Prints the executions, the rate and the peak memory of each run; exit status 1 on a crash (the
# input is named), 2 on a bad command line.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

usage() {
  echo "usage: scripts/fuzz.sh level|script|table|packs SECONDS [--fast]" >&2
  echo "       scripts/fuzz.sh campaign SECONDS [JOBS]" >&2
  exit 2
}

all_targets=(level script table packs)
[ $# -ge 2 ] || usage
target=$1 seconds=$2
shift 2
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || usage
fast=0 jobs=1
case "$target" in
  campaign)
    fast=1 jobs=$(nproc)
    if [ $# -gt 0 ]; then
      [[ "$1" =~ ^[0-9]+$ ]] && [ "$1" -gt 0 ] || usage
      jobs=$1
      shift
    fi
    targets=("${all_targets[@]}") ;;
  level | script | table | packs)
    if [ $# -gt 0 ]; then
      [ "$1" = --fast ] || usage
      fast=1
      shift
    fi
    targets=("$target") ;;
  *) usage ;;
esac
[ $# -eq 0 ] || usage

cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "fuzz.sh: clang++ is missing (scripts/setup.sh installs clang and libclang-rt-14-dev)" >&2
  exit 1
fi
if ! grep -q '^add_subdirectory(fuzz)' tests/CMakeLists.txt; then
  echo "fuzz.sh: tests/CMakeLists.txt does not add the fuzz targets; add the line: add_subdirectory(fuzz)" >&2
  exit 1
fi

if [ "$fast" -eq 1 ]; then
  build=build-fuzz-fast sanitize=OFF
else
  build=build-fuzz sanitize=ON
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_FUZZ=ON -DQUORVANE_SANITIZE="$sanitize" -DQUORVANE_BUILD_SDL=OFF -DQUORVANE_BUILD_BENCH=OFF >/dev/null

# The sum of one statistic over the logs of a run.
stat() {
  local name=$1
  shift
  cat "$@" | sed -n "s/^stat::$name: *//p" | awk '{ s += $1 } END { print s + 0 }'
}
peak() {
  cat "$@" | sed -n 's/^stat::peak_rss_mb: *//p' | sort -n | tail -n 1
}

status=0
for t in "${targets[@]}"; do
  case "$t" in
    level)
      exe=fuzz_level_document what="the level document reader"
      options=(-dict="$root/tests/fuzz/level_document.dict")
      seeds=("$root/data/LevelJson" "$root/tests/fuzz/seeds") ;;
    script)
      exe=fuzz_script what="the script reader"
      options=(-dict="$root/tests/fuzz/script.dict")
      seeds=("$root/tests/fuzz/script_seeds") ;;
    table)
      exe=fuzz_data_table what="the data-table reader"
      options=()
      seeds=("$root/tests/fuzz/table_seeds") ;;
    packs)
      exe=fuzz_pack_manifest what="the content-pack readers"
      options=(-dict="$root/tests/fuzz/pack_manifest.dict")
      seeds=("$root/tests/fuzz/pack_seeds") ;;
  esac
  # Quiet when it builds; the compiler's and linker's words when it does not.
  if ! built=$(cmake --build "$build" --target "$exe" -j "$(nproc)" 2>&1); then
    echo "$built" | grep -E 'error|undefined|FAILED' >&2 || echo "$built" | tail -20 >&2
    echo "fuzz: $exe does not build" >&2
    exit 1
  fi
  dir="$root/build-fuzz/fuzz/$t"
  run="$root/$build/fuzz/$t/run"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$run"
  rm -f "$run"/*.log
  touch "$run/started"
  echo "== fuzzing $what for ${seconds}s on $jobs core(s), $([ "$fast" -eq 1 ] && echo "libFuzzer alone" || echo "ASan + UBSan") (logs: $run) =="
  # A small quarantine and short allocation stacks: with ASan's defaults most of the fuzzer's
  # memory is ASan's own (about 470 MB against 80 MB on the level reader).
  code=0
  (
    cd "$run"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16:malloc_context_size=4 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$root/$build/tests/$exe" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "${options[@]}" -artifact_prefix="$dir/artifacts/" -jobs="$jobs" -workers="$jobs" \
      "$dir/corpus" "${seeds[@]}" >"$run/parent.log" 2>&1
  ) || code=$?
  logs=("$run"/*.log)
  found=$(find "$dir/artifacts" -type f -newer "$run/started")
  if [ "$code" -ne 0 ] || [ -n "$found" ] || grep -qE '^==[0-9]+==ERROR|deadly signal|broken promise' "${logs[@]}"; then
    grep -hE -A40 '^==[0-9]+==ERROR|deadly signal|broken promise' "${logs[@]}" | head -n 80 >&2 || true
    echo "fuzz.sh: the fuzzer found a crash in $what; the input is in $dir/artifacts/:" >&2
    echo "$found" | head -n 5 >&2
    echo "         replay it under ASan with: scripts/fuzz.sh $t 1 >/dev/null; build-fuzz/tests/$exe <that file>" >&2
    status=1
    continue
  fi
  executions=$(stat number_of_executed_units "${logs[@]}")
  echo "$executions executions in ${seconds}s: $((executions / seconds)) a second ($((executions / seconds / jobs)) per core); peak memory $(peak "${logs[@]}") MB; no crash."
done
exit "$status"
