#!/usr/bin/env bash
# Fuzzes the readers of outside input for a bounded time and fails if it finds a crash.
#   scripts/fuzz.sh [seconds] [level|packs ...]     (default 60 seconds, every target)
# The time is per target: `scripts/fuzz.sh 3600 packs` is a long campaign on the content-pack
# readers alone.
#
# Targets:
#   level  the level-document reader of src/board/document, seeded with the built-in levels and
#          tests/fuzz/seeds (short inputs that put one field into a small level, see
#          FuzzLevelDocument.cpp).
#   packs  the readers of what a content server sends: the pack manifest, the index list and the
#          zip container of the index pack, seeded with tests/fuzz/pack_seeds.
# Builds only the fuzz targets with clang++, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/. New inputs are kept in build-fuzz/fuzz/<target>/corpus
# and anything that crashes in build-fuzz/fuzz/<target>/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: scripts/fuzz.sh [seconds] [level|packs ...]   (seconds: a whole number above 0; default 60)" >&2
  exit 2
}

seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
[ "$seconds" -gt 0 ] || usage
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(level packs)
for t in "${targets[@]}"; do
  case "$t" in level | packs) ;; *) usage ;; esac
done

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

for t in "${targets[@]}"; do
  case "$t" in
    level)
      exe=fuzz_level_document what="the level document reader"
      options=(-dict=tests/fuzz/level_document.dict)
      seeds=(data/LevelJson tests/fuzz/seeds) ;;
    packs)
      exe=fuzz_pack_manifest what="the content-pack readers"
      options=(-dict=tests/fuzz/pack_manifest.dict)
      seeds=(tests/fuzz/pack_seeds) ;;
  esac
  cmake --build "$build" --target "$exe" -j "$(nproc)"
  dir="$build/fuzz/$t"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  log="$dir/last-run.log"
  echo "== fuzzing $what for ${seconds}s (log: $log) =="
  status=0
  # A small quarantine and short allocation stacks: with ASan's defaults most of the fuzzer's memory
  # is ASan's own (about 470 MB against 80 MB on the level reader).
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=16:malloc_context_size=4 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/$exe" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${options[@]}" -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$log" >&2
    echo "fuzz.sh: the fuzzer found a crash in $what (exit $status); the input is in $dir/artifacts/" >&2
    echo "         replay it with: $build/tests/$exe <that file>" >&2
    exit "$status"
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  echo "No crash."
done
