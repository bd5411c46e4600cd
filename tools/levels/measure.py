#!/usr/bin/env python3
"""measure: plays every level with the greedy and the smart bot and writes the difficulty table.

    tools/levels/measure.py [MATCH3] [--seeds N] [--first S] [--guard G] [--levels A-B] [--out FILE]
                            [--match3 PATH] [--jobs J | --scheduler ADDRESS | --local N] [--batch B]
    tools/levels/measure.py --doc-only

For each level of data/LevelJson, both bots play N games (seeds S .. S + N - 1, default 300 from 1)
on J local workers (default 6), or on the workers of a Dask cluster (campaign.py tells the
options). The smart bot's moves left on its first G seeds (default 8, -1 for a loss) are kept:
the curve test replays exactly those games and expects exactly those figures, so a change to the
rules or the levels that moves a level's difficulty shows up there, and the table has to be
measured again. The same seeds give the same table, byte for byte, wherever the games are played.

Writes data/levels/difficulty.json (what the test reads) and docs/levels.md (what a designer
reads). Bands come from data/levels/curve.json. With --levels, only those levels are played again
and the others keep their figures. --out FILE writes a table of the levels of --levels (all
unless given) to FILE instead, and leaves docs/levels.md as it is. --doc-only writes docs/levels.md
again from the table. MATCH3 is the same as --match3.
"""
import json
import os
import sys

import batches
import campaign
import options
import summary

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LEVELS = os.path.join(ROOT, "data", "LevelJson")
CURVE = os.path.join(ROOT, "data", "levels", "curve.json")
TABLE = os.path.join(ROOT, "data", "levels", "difficulty.json")
DOC = os.path.join(ROOT, "docs", "levels.md")

GOAL_NAMES = {
    "BA.C1": "red", "BA.C2": "yellow", "BA.C3": "green", "BA.C4": "cyan", "BA.C5": "blue",
    "BA.C6": "purple", "YA": "grass", "BG": "boxes", "LA": "jails", "BF": "toy mice", "MA": "biscuits",
}


def describe(doc):
    columns = len(doc["board_data"].split("-")) // 9
    tokens = doc["board_data"].split("-")
    cells = sum(1 for t in tokens if t != "O")
    things = []
    if sum(1 for w in doc["drop_data"].split(",")[:6] if int(w) > 0) == 6:
        things.append("six colours")
    for key, name in (("BH", "yarn"), ("BB", "toy ball"), ("BC", "line bombs"), ("BD", "line bombs"),
                      ("BE", "round bombs")):
        if any(key in t.split(":") for t in tokens) and name not in things:
            things.append(name)
    system = doc.get("system_data", "")
    for key, name in (("B=", "belt"), ("R=", "rotating squares"), ("M=", "shuttling cells")):
        if key in system:
            things.append(name)
    if any(".L" in t and "YA.L" in t for t in tokens):
        things.append("double grass")
    if cells < 9 * columns:
        things.append("shaped")
    goals = []
    for goal in doc["clear_condition"].split("-"):
        code, count = goal.split(":")
        goals.append("%s %s" % (count, GOAL_NAMES.get(code, code)))
    return "%d×9" % columns, ", ".join(goals), ", ".join(things)


def write_doc(table, curve):
    bands = curve["bands"]
    lines = [
        "# Levels and their difficulty",
        "",
        "The 45 levels of data/LevelJson, written by tools/levels/levelgen.py, with what two bots",
        "measure on them. Each level is played %d times by each bot (seeds %d to %d); the games are"
        % (table["runs"], table["first"], table["first"] + table["runs"] - 1),
        "deterministic, so `tools/levels/measure.py build/src/match3` gives these figures again.",
        "",
        "- **greedy** plays the move that clears the most chips; **smart** the move that does the most",
        "  for the open goals (README, Bots). Smart stands in for a thoughtful player.",
        "- **band**: where the smart bot's win rate is meant to lie. Levels 1–10 teach one thing each",
        "  and are won nearly always; 11–30 alternate steady and hard levels, each hard one followed by",
        "  a relief level; 31–45 combine everything and are won one game in two or three.",
        "- **moves left** on the smart bot's wins (10th, 50th, 90th percentile); **goals left**: the",
        "  mean of the goal counts still open when smart loses; **frames**: per game, smart.",
        "",
        "| Level | Board | Goals | Also | Moves | Band | Greedy | Smart | Moves left p10/p50/p90 | Goals left | Frames |",
        "|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for entry in table["levels"]:
        band = bands[entry["band"]]
        s, g = entry["smart"], entry["greedy"]
        left = s["movesLeftOnWins"]
        lines.append("| %d | %s | %s | %s | %d | %s %d–%d %% | %.0f %% | %.0f %% | %s | %s | %d |" % (
            entry["level"], entry["board"], entry["goals"], entry["also"] or "—", entry["moves"],
            entry["band"], band["low"], band["high"], g["winRate"] * 100, s["winRate"] * 100,
            "—" if left is None else "%d / %d / %d" % (left["p10"], left["p50"], left["p90"]),
            "—" if s["goalsLeftOnLosses"] is None else "%.1f" % s["goalsLeftOnLosses"],
            s["framesPerGame"]))
    pictures = sorted(int(name[:-4]) for name in os.listdir(os.path.join(ROOT, "docs", "levels"))
                      if name.endswith(".png") and name[:-4].isdigit()) \
        if os.path.isdir(os.path.join(ROOT, "docs", "levels")) else []
    if pictures:
        lines += ["", "## Each mechanic's first level at its start", "",
                  "Made by tools/levels/screenshots.sh: the tutorial page the level opens with, then the board",
                  "once the page is through (seed 1).", ""]
        for gid in pictures:
            entry = table["levels"][gid - 1]
            lines += ["Level %d (%s; %s):" % (gid, entry["goals"], entry["also"] or "plain board"), ""]
            if os.path.exists(os.path.join(ROOT, "docs", "tutorials", "%d.png" % gid)):
                lines += ["![level %d, its tutorial page](tutorials/%d.png)" % (gid, gid), ""]
            lines += ["![level %d at its start](levels/%d.png)" % (gid, gid), ""]
    lines.append("")
    with open(DOC, "w") as f:
        f.write("\n".join(lines))


def plan_levels(levels, kept, runs, first, guard_count, size):
    """The table's entries of `levels` (those to measure with only their descriptive part) and the
    batches that measure them. An entry of `kept` stays as it is while the level's move count is
    the same. The smart bot plays the guard's seeds too when there are more of them than seeds."""
    with open(CURVE) as f:
        curve = json.load(f)
    entries, plan = [], []
    for gid in levels:
        path = os.path.join(LEVELS, "%d.json" % gid)
        with open(path) as f:
            text = f.read()
        doc = json.loads(text)
        if gid in kept and kept[gid]["moves"] == doc["move_cnt"]:
            entries.append(kept[gid])
            continue
        board, goals, also = describe(doc)
        entries.append({"level": gid, "band": curve["levels"][gid - 1], "moves": doc["move_cnt"],
                        "board": board, "goals": goals, "also": also})
        plan += batches.split(gid, "greedy", range(first, first + runs), size, text)
        plan += batches.split(gid, "smart", range(first, first + max(runs, guard_count)), size, text)
    return curve, entries, plan


def main(argv):
    opts, positional = options.parse(argv[1:], dict(campaign.OPTIONS, **{
        "--seeds": "300", "--first": "1", "--jobs": "6", "--guard": "8", "--levels": "", "--out": ""}))
    if len(positional) > 1:
        print(__doc__, file=sys.stderr)
        return 2
    if positional:  # the executable as the first argument, as before --match3
        opts["--match3"] = positional[0]
    runs, first = options.number(opts, "--seeds"), options.number(opts, "--first", 0)
    guard_count = options.number(opts, "--guard", 0)
    out = opts["--out"] or TABLE
    with open(CURVE) as f:
        count = len(json.load(f)["levels"])
    chosen = range(1, count + 1)
    if opts["--levels"]:
        chosen = options.span(opts, "--levels")
    levels, kept = chosen, {}
    if not opts["--out"]:
        # The game's table holds every level: those not chosen keep their figures, unless they
        # were measured on other seeds or with another move count (then they are measured again).
        levels = range(1, count + 1)
        if os.path.exists(TABLE):
            with open(TABLE) as f:
                previous = json.load(f)
            if previous["runs"] == runs and previous["first"] == first:
                kept = {e["level"]: e for e in previous["levels"] if e["level"] not in chosen}
    curve, entries, plan = plan_levels(levels, kept, runs, first, guard_count, campaign.batch_size(opts))

    games = {}  # (level, bot) -> {seed: game}
    progress = campaign.Progress(plan)
    by_level = {e["level"]: e for e in entries}

    def finished(batch, played):
        games.setdefault((batch.level, batch.bot), {}).update((g[0], batches.Game(*g)) for g in played)
        if progress.done(batch):
            entry = by_level[batch.level]
            measured(entry, games, runs, first, guard_count)
            band = curve["bands"][entry["band"]]
            rate = entry["smart"]["winRate"] * 100
            mark = "" if band["low"] <= rate <= band["high"] else "  OUTSIDE %d-%d" % (band["low"], band["high"])
            print("level %d: greedy %.0f %%, smart %.0f %%%s" % (entry["level"], entry["greedy"]["winRate"] * 100,
                                                                 rate, mark), file=sys.stderr, flush=True)

    status = campaign.play("measure", opts, plan, finished, progress, " and no table was written")
    if status:
        return status
    table = {"runs": runs, "first": first, "guardSeeds": list(range(first, first + guard_count)), "levels": entries}
    with open(out, "w") as f:
        json.dump(table, f, indent=1, ensure_ascii=False)
        f.write("\n")
    if not opts["--out"]:
        write_doc(table, curve)
    return 0


def measured(entry, games, runs, first, guard_count):
    """Fills in an entry's figures from its level's games, in seed order whatever order they came in."""
    for bot in ("greedy", "smart"):
        played = games[(entry["level"], bot)]
        entry[bot] = summary.figures([played[s] for s in range(first, first + runs)])
    smart = games[(entry["level"], "smart")]
    # The curve test replays exactly these games: the moves left on a win, -1 for a loss.
    entry["guardMovesLeft"] = [smart[s].moves_left if smart[s].won else -1 for s in range(first, first + guard_count)]


def rewrite_doc():
    """Only docs/levels.md again, from the table as it stands (after new screenshots)."""
    with open(CURVE) as f:
        curve = json.load(f)
    with open(TABLE) as f:
        write_doc(json.load(f), curve)


if __name__ == "__main__":
    if sys.argv[1:] == ["--doc-only"]:
        sys.exit(rewrite_doc())
    sys.exit(main(sys.argv))
