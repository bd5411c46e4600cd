#!/usr/bin/env bash
# Builds the game's Debian package into dist/ with CPack: the programs, the content, the desktop
# entry, the AppStream record, the icons and the manual pages (packaging/). Reuses build/ when it is
# configured; builds only what the package holds.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build
JOBS=$(nproc)
if ((JOBS > 6)); then JOBS=6; fi
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
else
  # a build folder configured before the packaging rules existed learns them here
  cmake "$BUILD" >/dev/null
fi
targets=(match3 levelserver packtool quorvane_package_files)
if grep -q "^QUORVANE_BUILD_SDL:BOOL=ON" "$BUILD/CMakeCache.txt"; then targets+=(quorvane_window); fi
cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"
mkdir -p dist
# CPack's own scratch folder stays in the build folder; only the package lands in dist/.
(cd "$BUILD" && cpack -G DEB -B "$PWD/_CPack_Packages_dist" >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
deb=$(ls "$BUILD"/_CPack_Packages_dist/quorvane-match3_"${version}"_*.deb)
mv -f "$deb" dist/
echo "dist/$(basename "$deb")"
