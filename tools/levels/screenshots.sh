#!/usr/bin/env bash
# The first level of each mechanic at its start, as docs/levels/N.png (the pictures docs/levels.md
# shows), and its tutorial page as docs/tutorials/N.png. Usage: tools/levels/screenshots.sh [build/src/match3]
set -euo pipefail
cd "$(dirname "$0")/../.."
match3=${1:-build/src/match3}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
mkdir -p docs/levels docs/tutorials
script=$(mktemp)
trap 'rm -f "$script"' EXIT
# colour goals, line bombs, round bombs, rainbow yarn, toy ball, boxes, boxes of rising levels,
# spring jails, grass, biscuits, toy mice, belt with portals, rotating squares, shuttling cells
# (level 6's fireworks come at the end, not at the start)
for level in 1 2 3 4 5 7 8 9 10 11 12 13 14 15; do
  # 300 frames: the start slide has gone and the page's first phase is up.
  "$match3" --headless --level "data/LevelJson/$level.json" --seed 1 --frames 300 \
    --screenshot "docs/tutorials/$level.png" >/dev/null
  # The board once the page is through: one press a phase. A press too many finds no button and
  # fails, so the most presses that pass is the page's phase count.
  for presses in 4 3 2 1; do
    { echo stable; for ((i = 0; i < presses; i++)); do echo "press BtnNext"; echo stable; done; } >"$script"
    if "$match3" --headless --level "data/LevelJson/$level.json" --seed 1 --script "$script" \
      --screenshot "docs/levels/$level.png" >/dev/null 2>&1; then
      break
    fi
  done
done
