#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need (only the missing ones),
# then configures and builds into build/ (and build-asan/ with --asan).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  librsvg2-dev libcairo2-dev libfontconfig-dev fonts-nanum
  nlohmann-json3-dev libsqlite3-dev
  libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev xvfb xauth
  # a window manager (and its font) for the fullscreen check of scripts/window-check.sh
  evilwm xfonts-base
  libcurl4-openssl-dev libssl-dev libcpp-httplib-dev openssl
  libimgui-dev
  gcovr
  # the Debian package and its checks (scripts/package.sh, scripts/package-check.sh)
  desktop-file-utils appstream lintian librsvg2-bin dpkg-dev file
  # bot campaigns on a Dask cluster (tools/levels/measure.py and tune.py --scheduler, --local)
  python3-distributed python3-dask
)

. scripts/install-missing.sh
install_missing "${PACKAGES[@]}"

JOBS=$(nproc)
configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "${1:-}" = "--asan" ]; then
  # Line tables are all the sanitizers' reports need (-g1 builds a third faster than -g), and the
  # normal build has already compiled every header on its own.
  configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQUORVANE_SANITIZE=ON \
    -DQUORVANE_BUILD_BENCH=OFF -DQUORVANE_CHECK_HEADERS=OFF
fi
