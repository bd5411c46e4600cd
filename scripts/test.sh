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
# fontconfig leaks a little inside its own configuration loader; tests/lsan.supp says so.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"
echo "== fuzzing the level document reader (60 s) and the content-pack readers (30 s) =="
scripts/fuzz.sh 60 level
scripts/fuzz.sh 30 packs
echo "All tests passed."
