#!/usr/bin/env bash
# The move check and the bot games of this tree's build beside an older commit's: the older one
# is built (its two benchmarks only) in a temporary worktree, both run in alternating rounds of
# seven repetitions each, and the medians over all repetitions are printed. The temporary
# worktree and its build go when the script ends.
#   scripts/bench-against.sh COMMIT [ROUNDS]     (this tree's build folder: BUILD, default build)
# BASE_BUILD=DIR uses a build of COMMIT already made there instead (nothing is built aside);
# PIN="taskset -c N" runs every round on one core.
set -euo pipefail
cd "$(dirname "$0")/.."
BASE_COMMIT=${1:?usage: scripts/bench-against.sh COMMIT [ROUNDS]}
ROUNDS=${2:-7}
BUILD=${BUILD:-build}
JOBS=${JOBS:-3}
TMP=$(mktemp -d)
trap 'git worktree remove --force "$TMP/base" >/dev/null 2>&1 || true; rm -rf "$TMP"' EXIT
BASE_BUILD=${BASE_BUILD:-}
if [ -z "$BASE_BUILD" ]; then
  git worktree add --detach "$TMP/base" "$BASE_COMMIT" >/dev/null
  cmake -S "$TMP/base" -B "$TMP/base/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$TMP/base/build" -j "$JOBS" --target HintBench BotGamesBench >/dev/null
  BASE_BUILD="$TMP/base/build"
fi
read -r -a PIN <<<"${PIN:-}"
cmake --build "$BUILD" -j "$JOBS" --target HintBench BotGamesBench >/dev/null
FLAGS=(--benchmark_repetitions=7 --benchmark_min_time=0.05 --benchmark_format=json)
for round in $(seq "$ROUNDS"); do
  for side in base new; do
    dir="$BUILD/bench"
    [ "$side" = base ] && dir="$BASE_BUILD/bench"
    "${PIN[@]}" "$dir/HintBench" --benchmark_filter=HasAnyMove "${FLAGS[@]}" >"$TMP/hint-$side-$round.json" 2>/dev/null
    "${PIN[@]}" "$dir/BotGamesBench" "${FLAGS[@]}" >"$TMP/bot-$side-$round.json" 2>/dev/null
  done
done
# Times are CPU nanoseconds per check; bot games are frames per CPU second (four games an
# iteration), so a busy machine's waits for a core do not count.
python3 - "$TMP" <<'PY'
import collections, glob, json, os, statistics, sys
values = collections.defaultdict(list)
for path in glob.glob(os.path.join(sys.argv[1], '*.json')):
    kind, side, _ = os.path.basename(path)[:-5].split('-')
    for run in json.load(open(path))['benchmarks']:
        if run.get('run_type') != 'iteration':
            continue
        value = run['frames_per_game'] * 4 / (run['cpu_time'] / 1000) if kind == 'bot' else run['cpu_time']
        values[(run['run_name'], side)].append(value)
print(f"{'benchmark':44} {'base':>12} {'new':>12} {'gain':>7}")
for name in sorted({name for name, _ in values}):
    base, new = values.get((name, 'base')), values.get((name, 'new'))
    b = statistics.median(base) if base else None
    n = statistics.median(new) if new else None
    gain = (n / b if 'BotGames' in name else b / n) if b and n else None
    show = lambda v: f"{v:12.1f}" if v else f"{'-':>12}"
    print(f"{name:44} {show(b)} {show(n)} {gain and f'{gain:6.2f}x' or '     -':>7}")
PY
