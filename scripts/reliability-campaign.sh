#!/usr/bin/env bash
# The long reliability runs that do not fit the test suite:
#   scripts/reliability-campaign.sh [documents] [store-values]
# 1. random level documents (default 20000): every one the reader accepts is played by the random
#    bot, in the normal build and (a tenth of them) under ASan + UBSan, where the code's contracts
#    (QUORVANE_ASSERT) are checked too and stop the run at the first broken one; boards must come to rest
#    and games must end within their frames (a board whose move search promises a move the game
#    does not take never ends, and fails too);
# 2. the key-value store: four writer processes with store-values values each (default 3000) on
#    one store, every value counted afterwards.
# Fuzzing has its own script: scripts/fuzz.sh. Needs the builds of scripts/test.sh (build/ and
# build-asan/). Prints what it ran and what it found; exit status 1 when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."

documents=${1:-20000}
values=${2:-3000}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
status=0

for build in build build-asan; do
  [ -x "$build/tests/test_app" ] || { echo "reliability-campaign.sh: $build is not built (run scripts/test.sh)" >&2; exit 1; }
done

echo "== random level documents: $documents in the normal build =="
QUORVANE_RANDOM_DOCUMENTS=$documents \
  build/tests/test_app --gtest_filter='RandomDocumentTest.*' || status=1

echo "== random level documents: $((documents / 10)) under ASan + UBSan, contracts checked =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  QUORVANE_RANDOM_DOCUMENTS=$((documents / 10)) QUORVANE_RANDOM_DOCUMENTS_FIRST=$((documents + 1)) \
  build-asan/tests/test_app --gtest_filter='RandomDocumentTest.*' || status=1

echo "== key-value store: 4 processes x $values values =="
QUORVANE_STORE_WRITERS=4 QUORVANE_STORE_VALUES=$values \
  build/tests/test_engine --gtest_filter='SqliteStoreTest.SeveralProcessesWritingAtOnceLoseNoValue' || status=1

[ "$status" -eq 0 ] && echo "Campaign passed." || echo "Campaign found faults (above)." >&2
exit "$status"
