#!/usr/bin/env python3
"""tune: finds each level's move count that puts the smart bot's win rate in the level's band.

    tools/levels/tune.py MATCH3 LEVELS_DIR CURVE_JSON OUT_MOVES_JSON [--seeds N] [--jobs J] [--levels A-B]
                         [--needs FILE]

A bot's game does not depend on the move limit until the limit is reached (the bot's choices and
the game's draws are the same), so one game per seed with a generous limit tells how many moves
that seed needs: the level is won with M moves exactly on the seeds that need M or fewer. The
tuner plays every level once that way on seeds 1..N, then picks for each level the move count
whose win rate lies nearest the middle of its band (data/levels/curve.json), and writes {"level": moves} for
tools/levels/levelgen.py --moves. `--needs FILE` keeps the moves each seed needed, per level, so a
designer can see the spread (null: not won within the cap).
"""
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

import options

CAP = 50  # the finale of a wide board with many moves left can outlast the headless wait


def needed_moves(match3, doc_path, seed):
    out = subprocess.run([match3, "--headless", "--level", doc_path, "--bot", "smart", "--runs", "1",
                          "--jobs", "1", "--seed", str(seed)], capture_output=True, text=True)
    summary = json.loads(out.stdout)
    if summary["wins"] != 1:
        return None
    return CAP - summary["movesLeftOnWins"]["p50"]


def main(argv):
    opts, positional = options.parse(argv[1:], {"--seeds": "120", "--jobs": "4", "--levels": "1-45", "--needs": ""})
    if len(positional) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    match3, levels_dir, bands_path, out_path = positional
    with open(bands_path) as f:
        curve = json.load(f)
    bands = {i + 1: curve["bands"][name] for i, name in enumerate(curve["levels"])}
    first, last = (int(v) for v in opts["--levels"].split("-"))
    seeds = range(1, int(opts["--seeds"]) + 1)
    moves = {}
    needs = {}
    if opts["--needs"] and os.path.exists(opts["--needs"]):
        with open(opts["--needs"]) as f:
            needs = json.load(f)
    if os.path.exists(out_path):
        with open(out_path) as f:
            moves = json.load(f)
    tmp = tempfile.mkdtemp()
    with concurrent.futures.ThreadPoolExecutor(int(opts["--jobs"])) as pool:
        for gid in range(first, last + 1):
            with open(os.path.join(levels_dir, "%d.json" % gid)) as f:
                doc = json.load(f)
            doc["move_cnt"] = CAP
            path = os.path.join(tmp, "%d.json" % gid)
            with open(path, "w") as f:
                json.dump(doc, f)
            need = list(pool.map(lambda s: needed_moves(match3, path, s), seeds))
            if opts["--needs"]:
                needs[str(gid)] = need
                with open(opts["--needs"], "w") as f:
                    json.dump(needs, f, sort_keys=True)
            low, high = bands[gid]["low"], bands[gid]["high"]
            target = (low + min(high, 100)) / 2 / 100
            best = None
            for m in range(5, CAP):
                rate = sum(1 for n in need if n is not None and n <= m) / len(need)
                score = abs(rate - target)
                if best is None or score < best[0] - 1e-9:
                    best = (score, m, rate)
            moves[str(gid)] = best[1]
            print("level %d: %d moves, smart %.0f %% on %d seeds (band %d-%d)"
                  % (gid, best[1], best[2] * 100, len(need), low, high), file=sys.stderr, flush=True)
            with open(out_path, "w") as f:
                json.dump(moves, f, indent=1, sort_keys=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
