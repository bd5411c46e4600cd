#!/usr/bin/env bash
# The pictures of docs/readable that the README's "Readable labels" shows: the lobby, a level of 7
# and of 12 columns, the level's popups, each in English and in Korean, and an upright phone, from
# fixed seeds. scripts/docs-screenshots.sh runs it; it runs on its own too:
#
#   scripts/readable-screenshots.sh [build/src/match3]
#
# docs/readable/before holds the same screens as they were before the labels' and the layout's
# rework, for comparison; they are not taken again. tools/contrast.py --table
# docs/readable/labels.json measures the button labels on these pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath -m "${1:-build/src/match3}")
[[ -x $game ]] || { echo "readable-screenshots: no game at $game (build it first)" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work
out=docs/readable
mkdir -p "$out"

# shot OUT [match3 options...] < SCRIPT
shot() {
  local file=$1
  shift
  cat >"$work/script.txt"
  "$game" --headless --script "$work/script.txt" --screenshot "$out/$file" "$@" >"$work/run.log" 2>&1 ||
    { cat "$work/run.log" >&2; echo "readable-screenshots: $file failed" >&2; exit 1; }
  echo "$out/$file"
}
player() {
  printf 'player "{\\"uid\\":\\"LocalUser\\",\\"gid\\":%d,\\"maxGid\\":45,\\"carid\\":1,\\"carstep\\":%d,\\"charid\\":1,\\"coin\\":%d,\\"name\\":\\"LocalUser\\"}"\n' "$1" "$3" "$2"
}
level() {
  printf 'seed 1\n%s\nscene Lobby\npress btnPlay\nscene Game\nstable\n' "$(player "$1" 120 1)"
}

# A level document of level 29 (7 columns, toy mice, grass) with one move and no tutorial page,
# so that the swap below (a match on this seed's first board) runs the moves out.
python3 - "$work/one_move.json" <<'PY'
import json, sys
level = json.load(open('data/LevelJson/29.json'))
level['move_cnt'] = 1
level.pop('tutorial', None)
json.dump(level, open(sys.argv[1], 'w'))
PY

new_lobby='seed 1
player new
scene Lobby
wait 2'
level1_cleared='seed 1
player new
scene Lobby
press btnPlay
scene Game
bot smart
wait 1'
for lang in en ko; do
  shot "lobby_$lang.png" --lang $lang <<<"$new_lobby"
  # Level 1 cleared and its coins claimed: Build has come and the girl says her line.
  shot "lobby_build_$lang.png" --lang $lang <<<"$level1_cleared
press btnClaim
scene Lobby
wait 0.9"
  shot "level7_$lang.png" --lang $lang <<<"$(level 29)"
  shot "level12_$lang.png" --lang $lang <<<"$(level 41)"
  shot "clear_$lang.png" --lang $lang <<<"$level1_cleared"
  shot "fail_$lang.png" --lang $lang <<<"seed 1
$(player 45 30 1)
scene Lobby
press btnPlay
scene Game
bot random
wait 1"
  shot "out_of_moves_$lang.png" --lang $lang --level "$work/one_move.json" --seed 1 <<<"stable
swap 0 1 0 2
wait 3"
done
shot lobby_390x844.png --screen 390x844 <<<"$new_lobby"
shot level12_390x844.png --screen 390x844 --lang ko <<<"$(level 41)"
