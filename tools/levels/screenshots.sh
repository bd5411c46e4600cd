#!/usr/bin/env bash
# The first level of each mechanic at its start, as docs/levels/N.png (the pictures README and
# docs/levels.md show). Usage: tools/levels/screenshots.sh [build/src/match3]
set -euo pipefail
cd "$(dirname "$0")/../.."
match3=${1:-build/src/match3}
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
mkdir -p docs/levels
# colour goals, line bombs, round bombs, rainbow yarn, toy ball, boxes, boxes of rising levels,
# spring jails, grass, biscuits, toy mice, belt with portals, rotating squares, shuttling cells
for level in 1 2 3 4 5 7 8 9 10 11 12 13 14 15; do
  # 200 frames: the start slide has gone and the first tutorial page, if any, is up.
  "$match3" --headless --level "data/LevelJson/$level.json" --seed 1 --frames 200 \
    --screenshot "docs/levels/$level.png" >/dev/null
done
