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
# A short run of each reader under the sanitizers; the long runs are scripts/fuzz.sh campaign.
echo "== fuzzing the level document reader (30 s) and the pack, script and table readers (10 s each) =="
scripts/fuzz.sh level 30
scripts/fuzz.sh packs 10
scripts/fuzz.sh script 10
scripts/fuzz.sh table 10
echo "== the Debian package: built, validated, unpacked and played =="
scripts/package-check.sh
echo "== the web build, tested in headless chromium =="
scripts/web.sh
scripts/webtest.sh
echo "All tests passed."
