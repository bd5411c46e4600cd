#!/usr/bin/env bash
# The level editor and the recorded whole game in a real window, clicked as a player clicks: an X
# server of its own (Xvfb, see scripts/setup.sh), pointer events through XTest (scripts/xwindow.py)
# and screenshots of the screen to look at.
#
#   scripts/window-check.sh [OUT_DIR]        (default: build/window-check)
#
# 1. match3 --edit on a copy of level 5: Play, a swap on the board, Back to the editor; Play
#    again and the level's Exit button; a screenshot after each step.
# 2. match3 --record on the whole game in a data home of its own: the lobby's play button, a swap,
#    the window closed; the recording replayed headless, which must end well and have played the
#    level.
# 3. The whole game on a 1920 × 1080 screen with a window manager (evilwm, which fullscreen needs):
#    F11 fills the screen and Alt+Enter gives the window back; a window resized, closed and opened
#    again comes back at that size, and one closed fullscreen comes back fullscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/window-check}
mkdir -p "$out"
game=$PWD/build/src/match3
hand="python3 $PWD/scripts/xwindow.py"
export SDL_AUDIODRIVER=dummy

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
children=("$xvfb")
cleanup() { for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do $hand window >/dev/null 2>&1 && break; xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Waits for the game's window and prints its left and top edges.
window_origin() {
  for _ in $(seq 100); do
    if geometry=$($hand window 2>/dev/null); then set -- $geometry; echo "$1 $2"; return; fi
    sleep 0.1
  done
  echo "window-check: no window came up" >&2; exit 1
}
# click X Y relative to the window
at() { echo $(($1 + ox)) $(($2 + oy)); }

echo "== the editor"
cp data/LevelJson/5.json "$out/level.json"
"$game" --edit "$out/level.json" >"$out/editor.log" 2>&1 &
editor=$!
children+=("$editor")
read -r ox oy < <(window_origin)
sleep 2
$hand shot "$out/1-editor.png"
$hand click $(at 172 11)                         # Play
sleep 4
$hand shot "$out/2-playing.png"
$hand drag $(at 568 488) $(at 568 432)           # column 3: the leaf below up, three leaves
sleep 3
$hand shot "$out/3-played-a-move.png"
$hand click $(at 1066 27)                        # Back to the editor (top right)
sleep 2
$hand shot "$out/4-back.png"
$hand click $(at 172 11)                         # Play again
sleep 4
$hand click $(at 128 578)                        # the level's Exit button
sleep 3
$hand shot "$out/5-left-with-exit.png"
$hand close
wait "$editor" || { echo "window-check: the editor ended with status $?" >&2; exit 1; }

echo "== the whole game, recorded"
home=$(mktemp -d)
"$game" --data-home "$home" --record "$out/recording.txt" >"$out/game.log" 2>&1 &
run=$!
children+=("$run")
read -r ox oy < <(window_origin)
sleep 8                                          # splash and loader, into the lobby
$hand shot "$out/6-lobby.png"
$hand click $(at 948 570)                        # the lobby's play button
sleep 6
$hand shot "$out/7-level.png"
$hand drag $(at 540 330) $(at 596 330)
sleep 3
$hand shot "$out/8-level-after-a-touch.png"
$hand close
wait "$run" || { echo "window-check: the recorded game ended with status $?" >&2; exit 1; }
rm -rf "$home"
cat "$out/recording.txt"
"$game" --headless --script "$out/recording.txt" --trace "$out/replay.jsonl"
grep -q '"name":"Game","state":"START"' "$out/replay.jsonl" || { echo "window-check: the replay played no level" >&2; exit 1; }
echo "== the window's size and fullscreen (1920 x 1080, evilwm)"
kill "$xvfb"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$out/xvfb-large.log" 2>&1 &
children+=("$!")
export DISPLAY=$display
for _ in $(seq 50); do $hand window >/dev/null 2>&1 && break; xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
sleep 0.5
evilwm --fn fixed --bw 0 >"$out/evilwm.log" 2>&1 &
children+=("$!")
sleep 0.5
home=$(mktemp -d)
# expect_window GEOMETRY WHAT: the game's window is there, as "x y width height".
expect_window() {
  local geometry
  geometry=$($hand window)
  [[ $geometry == "$1" ]] || { echo "window-check: $2: the window is at '$geometry', not '$1'" >&2; exit 1; }
}
start_game() {
  "$game" --data-home "$home" >>"$out/fullscreen.log" 2>&1 &
  run=$!
  children+=("$run")
  window_origin >/dev/null
  sleep 6
}
stop_game() {
  $hand close
  wait "$run" || { echo "window-check: the game ended with status $?" >&2; exit 1; }
}
start_game
expect_window "392 220 1136 640" "a first start"
$hand key F11
sleep 2
expect_window "0 0 1920 1080" "after F11"
$hand shot "$out/9-fullscreen-lobby.png"
$hand click 1595 976                             # the lobby's play button, on the whole screen
sleep 5
$hand shot "$out/10-fullscreen-level.png"
$hand key Alt_L+Return
sleep 2
expect_window "392 220 1136 640" "after Alt+Enter"
$hand resize 700 900
sleep 2
$hand shot "$out/11-resized.png"
stop_game
start_game
expect_window "610 90 700 900" "opened again after a resize"
$hand key Alt_R+KP_Enter
sleep 2
expect_window "0 0 1920 1080" "after Alt+keypad Enter"
stop_game
start_game
expect_window "0 0 1920 1080" "opened again after closing fullscreen"
$hand key F11
sleep 2
expect_window "610 90 700 900" "leaving the fullscreen it opened in"
stop_game
rm -rf "$home"
echo "window-check: done; look at $out/*.png"
