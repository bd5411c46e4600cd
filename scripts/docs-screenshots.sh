#!/usr/bin/env bash
# Takes again every picture under docs/ that the README and docs/*.md show, from a built tree, so a
# change to the game's looks is followed by pictures of what it looks like now. Each picture comes
# from a fixed seed and a short script, so the same build gives the same picture (the window
# pictures, see below, as far as a real window allows).
#
#   scripts/docs-screenshots.sh [build/src/match3]
#
# docs/screenshots, docs/popups and docs/editor's headless frames are headless runs; docs/levels and
# docs/tutorials are tools/levels/screenshots.sh's. The debug overlay is drawn only in a window and
# Play in the editor needs one too: those run on an X server of the script's own (Xvfb), clicked
# through XTest (scripts/xwindow.py), as scripts/window-check.sh does. Everything else the script
# writes (scripts, level documents, data homes, logs) goes into one temporary folder, removed at
# the end. A maintainer's tool: neither scripts/test.sh nor ctest runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath -m "${1:-build/src/match3}")
[[ -x $game ]] || { echo "docs-screenshots: no game at $game (build it first)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "docs-screenshots: Xvfb is missing (scripts/setup.sh installs it)" >&2; exit 1; }
hand="python3 $PWD/scripts/xwindow.py"
export SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
children=()
cleanup() {
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# The whole game's `player` runs make a data home of their own in the temporary folder: this one.
export TMPDIR=$work

fail() { echo "docs-screenshots: $*" >&2; exit 1; }

# headless OUT [match3 options...] < SCRIPT: the script's last frame as OUT.
headless() {
  local out=$1
  shift
  cat >"$work/script.txt"
  SDL_VIDEODRIVER=dummy "$game" --headless --script "$work/script.txt" --screenshot "$out" "$@" \
    >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "$out: the run failed"; }
  echo "$out"
}

# A player's stored record at level GID with COINS coins and the car built up to STEP (1: nothing
# yet, 11: all ten parts), as the `player` command takes it.
player() {
  printf 'player "{\\"uid\\":\\"LocalUser\\",\\"gid\\":%d,\\"maxGid\\":45,\\"carid\\":1,\\"carstep\\":%d,\\"charid\\":1,\\"coin\\":%d,\\"name\\":\\"LocalUser\\"}"\n' "$1" "$3" "$2"
}

mkdir -p docs/screenshots docs/popups docs/overlay docs/editor

# ---- the whole game, headless ----------------------------------------------------------------
echo "== the whole game"
headless docs/screenshots/splash.png <<'EOF'
seed 1
player new
scene Splash
wait 1.5
EOF

# The loader's last frame, the one before the lobby opens: its gauge is full.
printf 'seed 1\nplayer new\nscene Lobby\n' >"$work/start.txt"
SDL_VIDEODRIVER=dummy "$game" --headless --script "$work/start.txt" --trace "$work/start.jsonl" >/dev/null
loader=$(grep -o '"frame":[0-9]*,"time":[0-9.]*,"name":"Loader"' "$work/start.jsonl" | grep -o '^"frame":[0-9]*' | grep -o '[0-9]*')
lobby=$(grep -o '"frame":[0-9]*,"time":[0-9.]*,"name":"Lobby"' "$work/start.jsonl" | grep -o '^"frame":[0-9]*' | grep -o '[0-9]*')
[[ -n $loader && -n $lobby ]] || fail "no loader or lobby in the start of the game"
headless docs/screenshots/loader.png <<EOF
seed 1
player new
scene Loader
frames $((lobby - loader - 1))
EOF

headless docs/screenshots/lobby_fresh.png <<'EOF'
seed 1
player new
scene Lobby
wait 2
EOF

# A new player's level 1, played by the smart bot until the clear popup shows.
level1_cleared='seed 1
player new
scene Lobby
press btnPlay
scene Game
bot smart
wait 1'

# Level 1's coins claimed: the coins fly to the counter, the mechanic cheers and the Build button
# has come.
headless docs/screenshots/lobby_after_win.png <<EOF
$level1_cleared
press btnClaim
scene Lobby
wait 0.85
EOF

# The fifth of the car's ten parts built at level 6: the mechanic cheers, the counter has counted down.
headless docs/screenshots/lobby_build.png <<EOF
seed 1
$(player 6 421 5)
scene Lobby
wait 1
press btnBuild
wait 0.95
EOF

headless docs/screenshots/lobby_finished_car.png <<EOF
seed 1
$(player 30 15 11)
scene Lobby
wait 2
EOF

# ---- the level's popups ----------------------------------------------------------------------
echo "== the level's popups"
headless docs/screenshots/level_clear_popup.png <<<"$level1_cleared"
headless docs/screenshots/level_clear_popup_ko.png --lang ko <<<"$level1_cleared"

# The random bot on the last level runs out of moves; the bot closes the offer of more.
headless docs/screenshots/level_fail_popup_ko.png --lang ko <<EOF
seed 1
$(player 45 30 1)
scene Lobby
press btnPlay
scene Game
bot random
wait 1
EOF

# A level of grass over a belt loop around a box (what the grass lets through), and two broken
# copies for the editor's checks: one error and a warning, and several faults at once.
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
def board(columns, cell):
    # column-major, each column's nine rows from the top
    return "-".join(cell(x, y) for x in range(columns) for y in range(9))
def ring(x, y):
    if (x, y) == (3, 4): return "TA:BG"
    if 2 <= x <= 4 and 3 <= y <= 5: return "TA:YA:BA"
    return "TA.S1:BA" if y == 0 else "TA:BA"
def write(name, **fields):
    doc = {"gid": 5, "difficulty": 1, "clear_condition": "", "items": 0, "boosters": 0, "move_cnt": 25,
           "powerup": 100, "drop_data": "20,20,20,20,20,0,0,0", "board_data": "", "system_data": "",
           "mission_data": ""}
    doc.update(fields)
    with open(f"{work}/{name}.json", "w") as out:
        json.dump(doc, out, indent=2)
write("belt-under-grass", clear_condition="YA:8-BG:1", board_data=board(7, ring), system_data="B=2.3:RRDDLLUU")
# a belt's second path that runs off the board, and a goal nothing counts down
write("an-error", clear_condition="YA:8-BG:1-BC:2", board_data=board(7, ring), system_data="B=2.3:RRDDLLUU-5.8:RR")
# level 5 with two holes: a belt over one, a biscuit on the other, a moving cell that leaves the
# board and a goal code the game does not know
with open("data/LevelJson/5.json") as level:
    five = json.load(level)
cells = five["board_data"].split("-")
cells[2 * 9 + 4] = cells[3 * 9 + 6] = "O"
write("several-faults", clear_condition="BA.C3:30-ZZ:2", move_cnt=19, board_data="-".join(cells),
      system_data="B=1.4:RR^M=0.1:2:2", mission_data="C=3.6:1:1")
PY

headless docs/screenshots/belt_under_grass.png --level "$work/belt-under-grass.json" --seed 1 <<'EOF'
stable
EOF

# ---- other screen shapes ---------------------------------------------------------------------
echo "== other screen shapes"
mkdir -p docs/screenshots/layout
# The lobby at level 6 with half the car built, level 29 (7 columns, past the tutorials) and level
# 22 (12 columns) ready to play, and level 1's clear popup.
lobby6="seed 1
$(player 6 421 5)
scene Lobby
wait 2"
level22="seed 1
$(player 22 30 1)
scene Lobby
press btnPlay
scene Game
stable"
level29="seed 1
$(player 29 120 1)
scene Lobby
press btnPlay
scene Game
stable"
headless docs/screenshots/layout/lobby_390x844.png --screen 390x844 <<<"$lobby6"
headless docs/screenshots/layout/level12_390x844.png --screen 390x844 <<<"$level22"
headless docs/screenshots/layout/clear_390x844.png --screen 390x844 <<<"$level1_cleared"
headless docs/screenshots/layout/level7_844x390.png --screen 844x390 <<<"$level29"
headless docs/screenshots/layout/level12_1920x1080.png --screen 1920x1080 <<<"$level22"
headless docs/screenshots/layout/lobby_1920x1080.png --screen 1920x1080 <<<"$lobby6"

# Level 1's tutorial page, its first phase up once the start slide has gone.
headless docs/popups/tutorial_page.png --level data/LevelJson/1.json --seed 1 <<'EOF'
frames 300
EOF
# ---- teaching on the board, hints and warnings (docs/screenshots/teaching)
echo "== teaching"
new_level1="player new
scene Lobby
press btnPlay
scene Game
stable"
headless docs/screenshots/teaching/page_level1.png <<<"$new_level1
frames 30"
# The guided first move, twelve frames 0.1 s apart once the page is through.
for k in $(seq 0 11); do
  headless "docs/screenshots/teaching/guided_move_$(printf %02d "$k").png" <<<"$new_level1
press BtnNext
press BtnNext
stable
frames $((k * 6 + 1))"
done
headless docs/screenshots/teaching/pointer_boxes_level7.png <<<"$(player 7 30 1)
scene Lobby
press btnPlay
scene Game
stable
press btnSkip
frames 20"
# Level 1 without its page, with six moves or one: on seed 7 swapping (0, 0) with (1, 0) is a
# match, which leaves the counter warm at 5, or the offer of moves up for a player of 30 coins.
for moves in 6 1; do
  grep -v '"tutorial"' data/LevelJson/1.json |
    sed -e "s/\"move_cnt\": 15/\"move_cnt\": $moves/" -e 's/"mission_data": "",/"mission_data": ""/' \
      >"$work/level1_$moves.json"
done
headless docs/screenshots/teaching/warm_counter.png --level "$work/level1_6.json" --seed 7 <<'EOF'
stable
swap 0 0 1 0
stable
frames 12
EOF
headless docs/screenshots/teaching/out_of_moves_short_of_coins.png --level "$work/level1_1.json" --seed 7 <<'EOF'
stable
swap 0 0 1 0
stable
wait 0.5
press BtnAddMoves
wait 0.6
EOF
# The level-start dialog: the game never opens it by itself, so the script does, over level 1
# once its page is skipped.
headless docs/popups/popup_game_play.png --level data/LevelJson/1.json --seed 1 <<'EOF'
frames 300
press btnSkip
frames 30
popup PopupGamePlay
frames 40
EOF

# ---- settings, pause and the keys (docs/screenshots/settings, docs/screenshots/keys) ----------
echo "== settings, pause and keys"
mkdir -p docs/screenshots/settings docs/screenshots/keys
# Popups open over 0.25 s: each picture waits past that.
for lang in en ko; do
  for shape in 1136x640 390x844; do
    headless "docs/screenshots/settings/settings_${lang}_${shape}.png" --lang "$lang" --screen "$shape" <<EOF
seed 1
$(player 16 30 1)
scene Lobby
wait 1
press btnSettings
wait 0.5
EOF
    in_level16="seed 1
$(player 16 30 1)
scene Lobby
press btnPlay
scene Game
stable
press BtnOption
wait 0.5"
    headless "docs/screenshots/settings/pause_${lang}_${shape}.png" --lang "$lang" --screen "$shape" <<<"$in_level16"
    headless "docs/screenshots/settings/giveup_${lang}_${shape}.png" --lang "$lang" --screen "$shape" <<<"$in_level16
press btnExit
wait 0.5"
  done
done
headless docs/screenshots/settings/settings_from_pause_ko_1136x640.png --lang ko <<EOF
$in_level16
press btnSettings
wait 0.5
EOF
# The keys: the cursor on a picked chip, the lobby's focus on Build, the focus in the clear popup.
headless docs/screenshots/keys/level_cursor.png <<EOF
seed 1
$(player 16 30 1)
scene Lobby
press btnPlay
scene Game
stable
key Right
key Right
key Up
key Space
wait 0.3
EOF
headless docs/screenshots/keys/lobby_focus.png <<EOF
seed 1
$(player 6 421 5)
scene Lobby
wait 1
key Tab
key Tab
key Tab
wait 0.3
EOF
headless docs/screenshots/keys/clear_focus.png <<<"$level1_cleared
key Tab
wait 0.3"

# ---- readable labels: the lobby, levels and popups in both languages (docs/readable) ----------
echo "== readable labels"
scripts/readable-screenshots.sh "$game"

# ---- the editor, headless --------------------------------------------------------------------
echo "== the editor, headless"
# editor_frame OUT LEVEL [options...]: the editor's frame on a copy of LEVEL, named as LEVEL is.
editor_frame() {
  local out=$1 copy
  copy=$work/$(basename "$2")
  shift 2
  [[ -e $copy ]] || cp "data/LevelJson/$(basename "$copy")" "$copy"
  SDL_VIDEODRIVER=dummy "$game" --edit "$copy" --headless --screenshot "$out" "$@" \
    >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "$out: the editor run failed"; }
  echo "$out"
}
editor_frame docs/editor/level-open.png 30.json
editor_frame docs/editor/error-highlighted.png an-error.json
editor_frame docs/editor/every-error.png several-faults.json
editor_frame docs/editor/estimate.png 40.json --runs 20

# ---- levels and tutorial pages ---------------------------------------------------------------
echo "== levels and tutorial pages"
tools/levels/screenshots.sh "$game"
echo "docs/levels/*.png docs/tutorials/*.png"

# ---- windows, on an X server of the script's own ---------------------------------------------
# A window's frames follow the clock, not a fixed step, so each picture waits for a still moment:
# a tutorial page (the level waits for its button), the lobby once its tooltip is up, the editor.
# What still differs from run to run: the overlay's frame rate in its status line and the time at
# the start of each log line.
echo "== windows (Xvfb)"
display=:$((90 + RANDOM % 100))
# The screen is as large as the game's window, which then covers it: a shot of the screen is a
# shot of the window.
Xvfb "$display" -screen 0 1136x640x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
children+=("$!")
export DISPLAY=$display
x_up='import ctypes, ctypes.util, sys
x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
sys.exit(0 if x11.XOpenDisplay(None) else 1)'
for _ in $(seq 50); do python3 -c "$x_up" 2>/dev/null && break; sleep 0.1; done

# window_run NAME [options...]: match3 in a window, once the window is up and covers the screen.
window_run() {
  local name=$1 geometry=
  shift
  "$game" "$@" >"$work/$name.log" 2>&1 &
  running=$!
  children+=("$running")
  for _ in $(seq 100); do geometry=$($hand window 2>/dev/null) && break; sleep 0.1; done
  [[ $geometry == "0 0 1136 640" ]] || fail "$name: the window is at '$geometry', not over the whole screen"
}
window_close() {
  $hand close
  wait "$running" || fail "a window run ended with status $?"
}
shot() { $hand shot "$1" && echo "$1"; }

# The overlay over level 1 while its tutorial page waits, then with the cheat help open.
window_run overlay --dev --level data/LevelJson/1.json --seed 1 --data-home "$work/overlay"
sleep 9
shot docs/overlay/overlay_open.png
$hand click 188 88                               # ●치트 도움말
sleep 1
shot docs/overlay/overlay_help.png
window_close

# The log view needs a line to show: a level naming a tutorial page the game has none of logs a
# warning when play starts.
sed 's/"tutorial": "SwapBasics"/"tutorial": "NoSuchPage"/' data/LevelJson/1.json >"$work/no-such-page.json"
window_run log --dev --level "$work/no-such-page.json" --seed 1 --data-home "$work/log"
sleep 9
$hand click 248 88                               # 로그 확인
sleep 1
shot docs/overlay/overlay_log.png
window_close

window_run lobby --dev --seed 1 --data-home "$work/lobby"
sleep 9
shot docs/overlay/overlay_lobby.png
window_close

# Play in the editor's window: level 5 while its tutorial page waits, then Back to the editor.
cp data/LevelJson/5.json "$work/5.json"
window_run editor --edit "$work/5.json" --seed 1
sleep 2
$hand click 172 11                               # Play
sleep 9
shot docs/editor/play-in-the-window.png
$hand click 1066 27                              # Back to the editor (top right)
sleep 2
shot docs/editor/back-from-play.png
window_close
echo "docs-screenshots: done"
