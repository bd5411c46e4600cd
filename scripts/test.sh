#!/usr/bin/env bash
# Set up everything that is missing, build, and run every test: once in the normal
# build and once under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --asan

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
JOBS=$(nproc)
echo "== tests (RelWithDebInfo) =="
ctest --test-dir build --output-on-failure -j "$JOBS"
echo "== tests (ASan + UBSan) =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"
if [ -x build/tests/fuzz_level_document ] ; then
  echo "== fuzzing the level document parser (bounded) =="
  build/tests/fuzz_level_document -max_total_time=60 -rss_limit_mb=2048 data/LevelJson >/dev/null
fi
echo "All tests passed."
