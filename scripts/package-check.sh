#!/usr/bin/env bash
# Checks the game's Debian package as a distribution would and plays it as a player would: builds
# it (scripts/package.sh, which reuses build/), validates its desktop entry, AppStream record and
# the package itself (lintian: no error), then unpacks it into a temporary root and runs the
# installed game from there, with its installed content and a data home of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(desktop-file-utils appstream lintian librsvg2-bin dpkg-dev file)
. scripts/install-missing.sh
install_missing "${PACKAGES[@]}"

deb=$(scripts/package.sh 2>/dev/null | tail -n 1)
[ -f "$deb" ] || { echo "package-check: scripts/package.sh made no package" >&2; exit 1; }
echo "== $deb =="

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
fail() { echo "package-check: $*" >&2; exit 1; }

echo "== desktop entry, AppStream record =="
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

echo "== lintian =="
# Warnings are allowed (README, "Installing the game" says which remain and why); errors are not.
lintian_out=$(lintian --allow-root "$deb" 2>&1) || true
[ -z "$lintian_out" ] || echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then fail "lintian found errors"; fi

echo "== the installed game =="
game="$root/usr/games/match3"
# Nothing of the build tree or this shell may lead the game to content other than its own.
run() { env -u QUORVANE_DATA_DIR -u QUORVANE_DATA_HOME SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$@"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
run "$game" --help | grep -q -- "--version" || fail "match3 --help does not list --version"
[ "$(run "$game" --version)" = "match3 $version" ] || fail "match3 --version does not say $version"
[ "$(run "$root/usr/bin/quorvane-levelserver" --version)" = "levelserver $version" ] ||
  fail "quorvane-levelserver --version does not say $version"
for page in man6/match3.6 man1/quorvane-levelserver.1 man1/quorvane-packtool.1; do
  # the page reads without a troff warning
  warnings=$(zcat "$root/usr/share/man/$page.gz" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
# every option of the game's usage text is in its manual page
page=$(zcat "$root/usr/share/man/man6/match3.6.gz" | sed 's/\\-/-/g')
for option in $(run "$game" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$option" <<<"$page" || fail "the manual page does not tell of $option"
done

home="$root/home"
level="$root/usr/share/quorvane-match3/LevelJson/1.json"
# Played from inside the temporary root, so no data/ folder of the working directory can stand in
# for the installed content.
cd "$root"
run "$game" --headless --level "$level" --bot greedy --data-home "$home" --trace "$root/level.jsonl" ||
  fail "the bot's level from the installed content failed"
outcome=$(grep -o '"event":"result".*' "$root/level.jsonl" | tail -n 1)
[ -n "$outcome" ] || fail "the bot's level ended without a result"
echo "level 1 with the greedy bot: $outcome"
echo "scene Lobby" | run QUORVANE_DATA_HOME="$home" "$game" --headless --script - --trace "$root/game.jsonl" ||
  fail "the whole game did not reach the lobby"
grep -q '"event":"scene".*"name":"Lobby"' "$root/game.jsonl" || fail "the whole game's trace shows no lobby"
[ -f "$home/prefs.sqlite3" ] || fail "the whole game kept no store in its data home"
echo "the whole game reached the lobby; its data home holds: $(ls "$home" | tr '\n' ' ')"
# a picture needs the window library, which the installed game finds in its lib folder
run "$game" --headless --level "$level" --data-home "$home" --screenshot "$root/level.png" >/dev/null ||
  fail "the installed game drew no picture (its window library?)"
file "$root/level.png" | grep -q "PNG image data" || fail "the installed game's picture is no PNG"
if [ -n "${QUORVANE_PACKAGE_SHOT:-}" ]; then cp "$root/level.png" "$QUORVANE_PACKAGE_SHOT"; fi
echo "the installed game drew a level with its window library"
cd - >/dev/null
echo "Package checks passed."
