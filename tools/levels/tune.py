#!/usr/bin/env python3
"""tune: finds each level's move count that puts the smart bot's win rate in the level's band.

    tools/levels/tune.py [MATCH3] LEVELS_DIR CURVE_JSON OUT_MOVES_JSON [--seeds N] [--levels A-B]
                         [--needs FILE] [--match3 PATH] [--jobs J | --scheduler ADDRESS | --local N]
                         [--batch B]

A bot's game does not depend on the move limit until the limit is reached (the bot's choices and
the game's draws are the same), so one game per seed with a generous limit tells how many moves
that seed needs: the level is won with M moves exactly on the seeds that need M or fewer. The
tuner plays every level once that way on seeds 1..N (on J local workers, default 4, or on a Dask
cluster: campaign.py tells the options), then picks for each level the move count whose win rate
lies nearest the middle of its band (data/levels/curve.json), and writes {"level": moves} for
tools/levels/levelgen.py --moves. `--needs FILE` keeps the moves each seed needed, per level, so a
designer can see the spread (null: not won within the cap). Both files are written again as each
level is through, and come out the same wherever the games were played.
"""
import json
import os
import sys

import batches
import campaign
import options

CAP = 50  # the finale of a wide board with many moves left can outlast the headless wait


def best_moves(need, low, high):
    """The move count whose win rate over the seeds' needs lies nearest the middle of the band."""
    target = (low + min(high, 100)) / 2 / 100
    best = None
    for m in range(5, CAP):
        rate = sum(1 for n in need if n is not None and n <= m) / len(need)
        score = abs(rate - target)
        if best is None or score < best[0] - 1e-9:
            best = (score, m, rate)
    return best[1], best[2]


def main(argv):
    opts, positional = options.parse(argv[1:], dict(campaign.OPTIONS, **{
        "--seeds": "120", "--jobs": "4", "--levels": "1-45", "--needs": ""}))
    if len(positional) == 4:  # the executable as the first argument, as before --match3
        opts["--match3"] = positional.pop(0)
    if len(positional) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    levels_dir, bands_path, out_path = positional
    with open(bands_path) as f:
        curve = json.load(f)
    bands = {i + 1: curve["bands"][name] for i, name in enumerate(curve["levels"])}
    levels = options.span(opts, "--levels")
    seeds = range(1, options.number(opts, "--seeds") + 1)
    moves = {}
    needs = {}
    if opts["--needs"] and os.path.exists(opts["--needs"]):
        with open(opts["--needs"]) as f:
            needs = json.load(f)
    if os.path.exists(out_path):
        with open(out_path) as f:
            moves = json.load(f)
    plan = []
    for gid in levels:
        with open(os.path.join(levels_dir, "%d.json" % gid)) as f:
            doc = json.load(f)
        doc["move_cnt"] = CAP
        plan += batches.split(gid, "smart", seeds, campaign.batch_size(opts), json.dumps(doc))

    games = {}  # level -> {seed: game}
    progress = campaign.Progress(plan)

    def finished(batch, played):
        games.setdefault(batch.level, {}).update((g[0], batches.Game(*g)) for g in played)
        if not progress.done(batch):
            return
        gid = batch.level
        need = [CAP - g.moves_left if g.won else None for g in (games[gid][s] for s in seeds)]
        if opts["--needs"]:
            needs[str(gid)] = need
            with open(opts["--needs"], "w") as f:
                json.dump(needs, f, sort_keys=True)
        low, high = bands[gid]["low"], bands[gid]["high"]
        moves[str(gid)], rate = best_moves(need, low, high)
        print("level %d: %d moves, smart %.0f %% on %d seeds (band %d-%d)"
              % (gid, moves[str(gid)], rate * 100, len(need), low, high), file=sys.stderr, flush=True)
        with open(out_path, "w") as f:
            json.dump(moves, f, indent=1, sort_keys=True)

    return campaign.play("tune", opts, plan, finished, progress)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
