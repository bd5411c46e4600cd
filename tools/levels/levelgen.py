#!/usr/bin/env python3
"""levelgen: writes the 45 level documents of data/LevelJson from the designs below.

    tools/levels/levelgen.py [--moves FILE] <output folder, normally data/LevelJson>

Each design draws its board as a picture (document rows, top first; one character a cell) and
names its goals, moves, colour weights, toy-mouse limits and decorations. The top cell of every
column is a generator unless the picture says otherwise. The move counts are those
tools/levels/tune.py measured, kept in data/levels/moves.json (a JSON object {"level": moves});
`--moves FILE` reads them from another file, and a level missing from it keeps its design's count. A document's `difficulty` is the grade of its band in
data/levels/curve.json (1 intro and relief, 2 steady, 3 hard, 4 the late levels).

Picture characters:
    .  hole                  o  random colour chip        S  generator (forced) with a chip
    g  grass + chip          G  grass level 2 + chip      n  plain cell (a generator is not added)
    1-5 box of that level    j  jail + chip               J  jail level 2 + chip
    K  jail level 3 + chip   k  grass + jailed chip       e  exit for toy mice + chip
    m  toy mouse             h  horizontal bomb           v  vertical bomb
    r  round bomb            w  rainbow yarn              t  toy ball
"""
import json
import os
import sys

CURVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "levels", "curve.json")
MOVES = os.path.join(os.path.dirname(CURVE), "moves.json")
# The first level of each mechanic opens the tutorial page that shows it (the game's page names).
TUTORIALS = {
    1: "SwapBasics", 2: "LineBombs", 3: "RoundBombs", 4: "RainbowYarn", 5: "ToyBall", 6: "Finale",
    7: "Boxes", 8: "BoxLevels", 9: "SpringJails", 10: "Grass", 11: "Biscuits", 12: "ToyMice",
    13: "Belts", 14: "RotatingSquares", 15: "ShuttlingCells",
}
GRADES = {"intro": 1, "relief": 1, "steady": 2, "hard": 3, "late": 4}

ROWS = 9

TOKENS = {
    ".": "O", "o": "TA:BA", "n": "TA:BA", "S": "TA:BA", "g": "TA:YA:BA", "G": "TA:YA.L2:BA",
    "1": "TA:BG", "2": "TA:BG.L2", "3": "TA:BG.L3", "4": "TA:BG.L4", "5": "TA:BG.L5",
    "j": "TA:BA:LA", "J": "TA:BA:LA.L2", "K": "TA:BA:LA.L3", "k": "TA:YA:BA:LA",
    "e": "TA.C1:BA", "m": "TA:BF", "h": "TA:BC", "v": "TA:BD", "r": "TA:BE", "w": "TA:BH",
    "t": "TA:BB",
}

FIVE = "20,20,20,20,20,0"
SIX = "20,20,20,20,20,20"


def board(width, fill="o"):
    return [[fill] * width for _ in range(ROWS)]


def put(pic, cells, ch):
    for x, r in cells:
        pic[r][x] = ch
    return pic


def row(pic, r, ch, xs=None):
    for x in (xs if xs is not None else range(len(pic[0]))):
        pic[r][x] = ch
    return pic


def holes(pic, cells):
    return put(pic, cells, ".")


def corners(pic, depth=1):
    """Cuts the four corners off in steps: a rounded board."""
    w = len(pic[0])
    for d in range(depth):
        for x in range(depth - d):
            for r in (d, ROWS - 1 - d):
                pic[r][x] = "."
                pic[r][w - 1 - x] = "."
    return pic


def with_modifier(token, modifier):
    head, _, rest = token.partition(":")
    return head + "." + modifier + (":" + rest if rest else "")


def board_data(pic, generator="S1", plain_top=(), exits=False):
    w = len(pic[0])
    tokens = []
    for x in range(w):
        top_found = False
        bottom = max((r for r in range(ROWS) if pic[r][x] != "."), default=-1)
        for r in range(ROWS):
            ch = pic[r][x]
            token = TOKENS[ch]
            if exits and r == bottom and ".C1" not in token:
                token = with_modifier(token, "C1")
            if ch != "." and not top_found:
                top_found = True
                if ch != "n" and x not in plain_top:
                    token = with_modifier(token, generator)
            tokens.append(token)
    return "-".join(tokens)


def level(gid, pic, goals, moves, colours=FIVE, mice=(0, 0), system="", mission="", generator="S1",
          plain_top=(), difficulty=1):
    exits = mice != (0, 0)
    return {
        "gid": gid,
        "difficulty": difficulty,
        "clear_condition": goals,
        "items": 0,
        "boosters": 0,
        "move_cnt": moves,
        "powerup": 100,
        "drop_data": "%s,%d,%d" % (colours, mice[0], mice[1]),
        "board_data": board_data(pic, generator, plain_top, exits),
        "system_data": system,
        "mission_data": mission,
    }


def designs():
    L = []
    # --- 1-10: one mechanic at a time, gentle ---------------------------------------------
    # 1 colour goals: a plain 7 x 9 board, one colour to collect.
    L.append(level(1, board(7), "BA.C1:24", 20))
    # 2 line bombs: four waiting on the board, a line of four makes more.
    p = board(7)
    put(p, [(1, 6), (5, 6)], "h")
    put(p, [(3, 3), (3, 7)], "v")
    L.append(level(2, p, "BA.C2:26-BA.C3:26", 22))
    # 3 round bombs: an L or T makes one; three wait in the middle.
    p = corners(board(8))
    put(p, [(2, 4), (5, 4), (3, 7)], "r")
    L.append(level(3, p, "BA.C5:30", 22))
    # 4 rainbow yarn: two yarns to swap with the goal colours.
    p = board(7)
    put(p, [(1, 7), (5, 7)], "w")
    L.append(level(4, p, "BA.C1:35-BA.C4:35", 20))
    # 5 toy ball: a square of four makes one; two wait low on a narrow board.
    p = board(6)
    put(p, [(1, 7), (4, 7)], "t")
    L.append(level(5, p, "BA.C3:30", 20))
    # 6 the finale: a small goal finished early turns the moves left into fireworks.
    p = corners(board(9), 2)
    L.append(level(6, p, "BA.C2:26", 24))
    # 7 boxes: a row of plain boxes to knock open.
    p = board(7)
    row(p, 6, "1")
    row(p, 3, "1", [0, 1, 2, 4, 5, 6])
    L.append(level(7, p, "BG:13", 22))
    # 8 boxes of rising levels: a small pyramid, the top one strongest.
    p = board(8)
    row(p, 7, "1", range(1, 7))
    row(p, 6, "2", range(2, 6))
    put(p, [(3, 5), (4, 5)], "3")
    L.append(level(8, p, "BG:12", 24))
    # 9 spring jails: chips locked in a cross.
    p = board(7)
    put(p, [(3, 3), (3, 4), (3, 5), (2, 4), (4, 4), (1, 4), (5, 4), (3, 6), (3, 2), (0, 4), (6, 4),
            (3, 7)], "j")
    L.append(level(9, p, "LA:12", 20))
    # 10 grass: a lawn across the lower half.
    p = board(6)
    for r in (5, 6, 7):
        row(p, r, "g")
    L.append(level(10, p, "YA:18", 22))

    # --- 11-30: the rest, then pairs; a relief after every hard level --------------------
    # 11 biscuits under grass.
    p = board(7)
    for x, r in [(1, 5), (1, 6), (5, 5), (5, 6), (3, 6), (3, 7)]:
        p[r][x] = "g"
    L.append(level(11, p, "MA:3-BA.C4:20", 22, mission="C=1.5:0:1-5.5:0:1-3.6:0:1"))
    # 12 toy mice to the exits along the bottom row (mouse levels have an exit at the foot of
    # every column, so no mouse is ever stranded).
    p = board(7)
    put(p, [(3, 1)], "m")
    L.append(level(12, p, "BF:3", 22, mice=(1, 6), generator="S2"))
    # 13 conveyor with portals: the bottom row runs right and comes back in on the left.
    p = board(8)
    L.append(level(13, p, "BA.C5:40", 22, system="B=0.8:RRRRRRR"))
    # 14 rotating squares.
    p = board(8)
    L.append(level(14, p, "BA.C1:36-BA.C3:36", 22, system="R=1.5:0:2-5.5:1:2"))
    # 15 shuttling cells: two cells slide in and out of gaps.
    p = board(7)
    holes(p, [(1, 4), (5, 4)])
    L.append(level(15, p, "BA.C4:32-BA.C2:32", 22, system="M=0.4:0:1-6.4:1:1"))
    # 16 boxes and grass on a wide board.
    p = board(10)
    row(p, 7, "g")
    row(p, 8, "g")
    put(p, [(2, 5), (4, 5), (5, 5), (7, 5)], "1")
    L.append(level(16, p, "YA:20-BG:4", 24))
    # 17 jails on a narrow board, with a colour.
    p = board(5)
    put(p, [(0, 6), (2, 6), (4, 6), (1, 4), (3, 4)], "j")
    L.append(level(17, p, "LA:5-BA.C5:26", 20))
    # 18 toy mice behind boxes.
    p = corners(board(9))
    row(p, 5, "1", [1, 2, 6, 7])
    put(p, [(4, 1)], "m")
    L.append(level(18, p, "BF:3-BG:4", 24, mice=(1, 6), generator="S2"))
    # 19 grass on a diamond.
    p = board(9)
    for r in range(ROWS):
        d = abs(4 - r)
        for x in range(9):
            if abs(4 - x) + d > 5:
                p[r][x] = "."
            elif abs(4 - x) + d <= 3:
                p[r][x] = "g"
    L.append(level(19, p, "YA:25", 22))
    # 20 a conveyor loop around boxes.
    p = board(8)
    put(p, [(3, 4), (4, 4)], "3")
    L.append(level(20, p, "BG:2-BA.C3:40", 22, system="B=2.3:RRRDDLLLUU"))
    # 21 biscuits under jailed grass.
    p = board(10)
    for x in (2, 3, 6, 7):
        for r in (6, 7):
            p[r][x] = "k" if (x + r) % 2 else "g"
    L.append(level(21, p, "MA:4-LA:4-BA.C1:20", 24, mission="C=2.6:1:1-2.7:1:1-6.6:1:1-6.7:1:1"))
    # 22 six colours on the widest board: three colours to collect.
    p = board(12)
    holes(p, [(0, 0), (11, 0), (0, 8), (11, 8)])
    L.append(level(22, p, "BA.C1:20-BA.C2:20-BA.C6:20", 22, colours=SIX))
    # 23 rotating squares over grass.
    p = board(8)
    for x, r in [(1, 5), (2, 5), (1, 6), (2, 6), (5, 5), (6, 5), (5, 6), (6, 6)]:
        p[r][x] = "g"
    L.append(level(23, p, "YA:8-BA.C2:35", 22, system="R=1.5:0:2-5.5:1:2"))
    # 24 toy mice riding a conveyor to the exits.
    p = board(8)
    put(p, [(3, 2)], "m")
    L.append(level(24, p, "BF:4", 22, mice=(1, 6), generator="S2", system="B=1.7:RRRRR"))
    # 25 strong boxes with bombs waiting beside them.
    p = board(9)
    row(p, 6, "2", range(1, 8))
    put(p, [(0, 5), (8, 5)], "v")
    put(p, [(4, 4)], "r")
    L.append(level(25, p, "BG:7", 24))
    # 26 shuttling cells and jails.
    p = board(8)
    holes(p, [(0, 3), (7, 3)])
    put(p, [(2, 6), (3, 6), (4, 6), (5, 6)], "j")
    L.append(level(26, p, "LA:4-BA.C1:30", 22, system="M=1.3:1:1-6.3:0:1"))
    # 27 double grass among boxes on a board with a notch.
    p = board(11)
    holes(p, [(5, 0), (5, 1), (5, 2)])
    for x in range(11):
        for r in (6, 7, 8):
            p[r][x] = "G" if (x + r) % 3 == 0 else "g"
    put(p, [(2, 5), (8, 5)], "1")
    L.append(level(27, p, "YA:33-BG:2", 26))
    # 28 a yarn in a six-colour field.
    p = board(8)
    put(p, [(3, 7), (4, 1)], "w")
    L.append(level(28, p, "BA.C4:25-BA.C6:25", 22, colours=SIX))
    # 29 toy mice over grass.
    p = board(7)
    for x in range(7):
        p[6][x] = "g"
    put(p, [(2, 1), (4, 1)], "m")
    L.append(level(29, p, "BF:3-YA:7", 24, mice=(2, 6), generator="S2"))
    # 30 a conveyor loop and a rotating square.
    p = board(9)
    L.append(level(30, p, "BA.C1:40-BA.C5:40", 22, system="B=0.6:RRRRRRRRUULLLLLLLLDD^R=3.1:0:3"))

    # --- 31-45: combined, six colours, more to do -----------------------------------------
    # 31 a fortress of strong boxes.
    p = board(10)
    row(p, 7, "2", range(1, 9))
    row(p, 6, "3", range(2, 8))
    put(p, [(4, 5), (5, 5)], "5")
    L.append(level(31, p, "BG:16", 26, colours=SIX))
    # 32 toy mice through jails.
    p = board(8)
    put(p, [(1, 5), (3, 5), (4, 5), (6, 5)], "J")
    put(p, [(2, 1), (5, 1)], "m")
    L.append(level(32, p, "BF:4-LA:4", 26, mice=(2, 6), generator="S2", colours=SIX))
    # 33 double grass across the widest board.
    p = board(12)
    for x in range(12):
        for r in (5, 6, 7, 8):
            p[r][x] = "G" if r >= 7 else "g"
    L.append(level(33, p, "YA:48", 26, colours=SIX))
    # 34 biscuits guarded by boxes.
    p = board(9)
    for x in (1, 4, 7):
        p[6][x] = "g"
        p[7][x] = "g"
        p[5][x] = "1"
    L.append(level(34, p, "MA:3-BG:3-BA.C2:25", 24, colours=SIX, mission="C=1.6:0:1-4.6:0:1-7.6:0:1"))
    # 35 mice on an open belt with portals.
    p = board(9)
    put(p, [(2, 1), (6, 1)], "m")
    L.append(level(35, p, "BF:4", 26, mice=(2, 6), generator="S2", colours=SIX, system="B=0.6:RRRRRRRR"))
    # 36 two rotating squares of jails.
    p = board(9)
    for x, r in [(1, 4), (2, 4), (1, 5), (2, 5), (6, 4), (7, 4), (6, 5), (7, 5)]:
        p[r][x] = "j"
    L.append(level(36, p, "LA:8-BA.C3:35", 24, colours=SIX, system="R=1.4:0:2-6.4:1:2"))
    # 37 shuttling cells over grass.
    p = board(9)
    holes(p, [(1, 2), (7, 2), (1, 6), (7, 6)])
    for x in range(2, 7):
        p[7][x] = "g"
        p[8][x] = "g"
    L.append(level(37, p, "YA:10-BA.C6:30", 24, colours=SIX, system="M=0.2:0:1-8.2:1:1-0.6:0:1-8.6:1:1"))
    # 38 three colours on a narrow tower.
    p = board(5)
    L.append(level(38, p, "BA.C1:18-BA.C2:18-BA.C3:18", 24, colours=SIX))
    # 39 boxes, jails and grass together.
    p = board(10)
    row(p, 8, "g")
    row(p, 7, "g")
    put(p, [(1, 5), (3, 5), (6, 5), (8, 5)], "2")
    put(p, [(2, 3), (4, 3), (5, 3), (7, 3)], "j")
    L.append(level(39, p, "YA:20-BG:4-LA:4", 26, colours=SIX))
    # 40 mice and biscuits.
    p = board(8)
    for x in (3, 4):
        p[6][x] = "g"
        p[7][x] = "g"
    put(p, [(1, 1), (6, 1)], "m")
    L.append(level(40, p, "BF:3-MA:2", 26, mice=(1, 6), generator="S2", colours=SIX,
                   mission="C=3.6:0:1-4.6:0:1"))
    # 41 a belt through boxes and grass on the widest board.
    p = board(12)
    for x in range(12):
        p[8][x] = "g"
    put(p, [(2, 5), (5, 5), (6, 5), (9, 5)], "2")
    L.append(level(41, p, "YA:12-BG:4-BA.C4:35", 26, colours=SIX, system="B=0.4:RRRRRRRRRRR"))
    # 42 mice around rotating squares.
    p = board(9)
    put(p, [(4, 1)], "m")
    L.append(level(42, p, "BF:3-BA.C2:18", 26, mice=(1, 6), generator="S2", colours=SIX,
                   system="R=1.3:0:2-6.3:1:2"))
    # 43 shuttling cells beside strong boxes.
    p = board(8)
    holes(p, [(0, 4), (7, 4)])
    row(p, 6, "3", range(2, 6))
    L.append(level(43, p, "BG:4-BA.C5:20", 24, colours=SIX, system="M=1.4:1:1-6.4:0:1"))
    # 44 everything on a rounded board: grass, jails and boxes.
    p = corners(board(11), 2)
    for x in range(2, 9):
        p[7][x] = "g"
    put(p, [(3, 5), (7, 5)], "3")
    put(p, [(1, 4), (5, 4), (9, 4)], "K")
    L.append(level(44, p, "YA:7-BG:2-LA:3", 26, colours=SIX))
    # 45 the last: mice, grass and boxes on a belt across the widest board.
    p = board(12)
    for x in range(12):
        p[7][x] = "g"
    put(p, [(3, 5), (8, 5)], "2")
    put(p, [(2, 1), (9, 1)], "m")
    L.append(level(45, p, "BF:4-YA:12-BG:2", 28, mice=(2, 6), generator="S2", colours=SIX,
                   system="B=0.3:RRRRRRRRRRR"))
    return L


def main(argv):
    args = argv[1:]
    moves_path = MOVES
    if len(args) >= 2 and args[0] == "--moves":
        moves_path = args[1]
        args = args[2:]
    moves = {}
    if os.path.exists(moves_path):
        with open(moves_path) as f:
            moves = {int(k): int(v) for k, v in json.load(f).items()}
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    out = args[0]
    with open(CURVE) as f:
        bands = json.load(f)["levels"]
    for doc in designs():
        doc["difficulty"] = GRADES[bands[doc["gid"] - 1]]
        if doc["gid"] in TUTORIALS:
            doc["tutorial"] = TUTORIALS[doc["gid"]]
        if doc["gid"] in moves:
            doc["move_cnt"] = moves[doc["gid"]]
        with open("%s/%d.json" % (out, doc["gid"]), "w") as f:
            json.dump(doc, f, indent=2, ensure_ascii=False)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
