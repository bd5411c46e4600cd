#!/usr/bin/env bash
# Takes the frame series of docs/screenshots/juice: frames 0.1 s (6 frames) apart of a match, a
# cascade with its praise word, the line bomb with the toy ball it sets rolling, the round bomb,
# the rainbow yarn, a popup opening and closing, and the lobby breathing and blinking. The board
# series replay the golden game (tests/app/golden: level 9, seed 11, its script) up to the move
# they show, so the same build gives the same pictures.
#
#   scripts/juice-screenshots.sh [build/src/match3]
#
# A maintainer's tool, like scripts/docs-screenshots.sh; neither scripts/test.sh nor ctest runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath -m "${1:-build/src/match3}")
[[ -x $game ]] || { echo "juice-screenshots: no game at $game (build it first)" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
out=docs/screenshots/juice
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work
golden=tests/app/golden
# Three quarters of the design size: the same layout, pictures small enough to keep many of.
screen=852x480

# board NAME MOVE FIRST COUNT: the golden game up to its MOVE-th swap, then COUNT frames 6 apart
# from FIRST frames after that swap.
# Further match3 options (BOARD_OPTIONS) apply to every run of board.
board() {
  local name=$1 move=$2 first=$3 count=$4
  for ((i = 0; i < count; i++)); do
    { grep -v '^#' "$golden/level9.script" | awk -v m="$move" '/^swap/ { n++ } { print } n == m && /^swap/ { exit }'
      echo "frames $((first + 6 * i))"; echo end; } >"$work/s.script"
    "$game" --headless --level "$golden/level9.json" --seed 11 --script "$work/s.script" \
      --screen "$screen" --screenshot "$out/${name}_$i.png" ${BOARD_OPTIONS:-} >/dev/null 2>&1
  done
}

board match 2 10 5      # three reds squash and burst
board cascade 4 40 9    # the fourth match of the turn: "Sweet!"
board line_bomb 6 8 6   # the line's sweep, the toy ball it hits starts rolling
board toy_ball 6 44 5   # the ball rolls on and lands
board round_bomb 10 8 5 # the ring and the shake
board rainbow 14 10 10  # beams to every chip of the colour, then the release
BOARD_OPTIONS="--lang ko" board cascade_ko 4 70 1  # the praise word in Korean

# A popup opening: the golden level with one move, which ends in the out-of-moves offer.
python3 - "$golden/level9.json" "$work/one_move.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
level["move_cnt"] = 1
json.dump(level, open(sys.argv[2], "w"))
PY
printf 'stable\nswap 0 2 1 2\nwait 5\n' >"$work/first.script"
"$game" --headless --level "$work/one_move.json" --seed 11 --script "$work/first.script" --trace "$work/t.jsonl" \
  >/dev/null 2>&1 || true
popup=$(python3 -c "
import json, sys
swap = popup = None
for line in open('$work/t.jsonl'):
    e = json.loads(line)
    if e['event'] == 'sound' and e['name'] == 'pt_sfx_ingame_block_move' and swap is None: swap = e['frame']
    if e['event'] == 'popup' and e['name'] == 'PopupOutOfMoves': popup = e['frame']
print(popup - swap)")
for ((i = 0; i < 4; i++)); do
  printf 'stable\nswap 0 2 1 2\nframes %d\nend\n' $((popup - 2 + 6 * i)) >"$work/s.script"
  "$game" --headless --level "$work/one_move.json" --seed 11 --script "$work/s.script" \
    --screen "$screen" --screenshot "$out/popup_$i.png" >/dev/null 2>&1
done

# The lobby of a new player: breathing over a second, with a blink in it.
for ((i = 0; i < 8; i++)); do
  printf 'player new\nscene Lobby\nframes %d\nend\n' $((120 + 6 * i)) >"$work/s.script"
  "$game" --headless --script "$work/s.script" --screen "$screen" --screenshot "$out/lobby_$i.png" >/dev/null 2>&1
done
# A player with five parts of the car built: one of them sparkles.
record='{\"uid\":\"LocalUser\",\"gid\":5,\"maxGid\":45,\"carid\":1,\"carstep\":6,\"charid\":1,\"coin\":30,\"name\":\"LocalUser\"}'
for ((i = 0; i < 6; i++)); do
  printf 'player "%s"\nscene Lobby\nframes %d\nend\n' "$record" $((228 + 6 * i)) >"$work/s.script"
  "$game" --headless --script "$work/s.script" --screen "$screen" --screenshot "$out/lobby_car_$i.png" >/dev/null 2>&1
done
echo "juice-screenshots: wrote $(ls "$out" | wc -l) pictures to $out"
