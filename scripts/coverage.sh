#!/usr/bin/env bash
# Line and branch coverage of the whole test suite: an instrumented build of its own
# (build-coverage), the suite run once, an HTML report with every source file line by line
# (build-coverage/coverage/index.html) and a printed summary, in total and per subsystem.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v gcovr >/dev/null; then
  echo "gcovr is missing: scripts/setup.sh installs it" >&2
  exit 1
fi
BUILD=${BUILD:-build-coverage}
JOBS=${JOBS:-$(nproc)}
LAUNCHER=()
if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

# the window library is linked as a module of its own, and counts its lines too
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_BUILD_BENCH=OFF "${LAUNCHER[@]}" \
  "-DCMAKE_CXX_FLAGS=--coverage -fprofile-update=atomic" -DCMAKE_EXE_LINKER_FLAGS=--coverage \
  -DCMAKE_MODULE_LINKER_FLAGS=--coverage >/dev/null
cmake --build "$BUILD" -j "$JOBS"
# counts from an earlier run would add up with this one
find "$BUILD" -name '*.gcda' -delete
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure

# CMake's compiler check was built with the flags too; its notes name a source that is gone.
find "$BUILD/CMakeFiles" -path '*CompilerId*' -name '*.gcno' -delete
OUT="$BUILD/coverage"
rm -rf "$OUT"
mkdir -p "$OUT"
# Branches the compiler adds for exceptions and for code it proved dead are no decisions of ours.
gcovr --root . --object-directory "$BUILD" --filter 'src/' -j "$JOBS" \
  --exclude-throw-branches --exclude-unreachable-branches \
  --json "$OUT/coverage.json" --html-details "$OUT/index.html" --print-summary

printf '\n%-12s %8s %8s\n' subsystem lines branches
for sub in engine platform backends framework board content play shell editor app; do
  summary=$(gcovr --add-tracefile "$OUT/coverage.json" --root . --filter "src/$sub/" --print-summary \
    --output /dev/null)
  lines=$(sed -n 's/^lines: \([0-9.]*%\).*/\1/p' <<<"$summary")
  branches=$(sed -n 's/^branches: \([0-9.]*%\).*/\1/p' <<<"$summary")
  printf '%-12s %8s %8s\n' "$sub" "$lines" "$branches"
done
echo
echo "Report: $OUT/index.html"
