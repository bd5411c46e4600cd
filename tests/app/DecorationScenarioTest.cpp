// Short levels with one kind of decoration each, played through `match3 --headless` by script: every
// turn is a matching swap on the left of the board, and the board is dumped after each turn to see
// what the decoration on the right did with its cells.
//
// Every board has the same three "kit" columns on the left (x 0, 2 and 4) with hole columns between
// and after them, and the decoration from x 6 on. A kit column holds, bottom up, r r g r y y g y:
// swapping rows 2 and 3 matches the three bottom chips, and after that swapping rows 3 and 4 matches
// the next three. The holes beside each kit column keep chips from sliding into the emptied tops of
// their neighbours and stop matches across columns, and each test leaves kit moves unplayed, so there
// is always a move left and no shuffle mixes the board. Nothing is generated: there are no
// generators, and every chip on the board is one the document placed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/Trace.h"

namespace Quorvane::App {
namespace {

using Record = Trace::Record;
using Column = std::vector<std::string>;  // cell tokens from the bottom row up; "O" is a hole

constexpr int kRows = 9;

std::string Chip(char colour) {
    const std::string colours = "rygcbp";  // red, yellow, green, cyan, blue, purple: C1..C6
    return "TA:BA.C" + std::to_string(colours.find(colour) + 1);
}

Column KitColumn() {
    Column column;
    for (char c : std::string("rrgryygy")) column.push_back(Chip(c));
    return column;
}

std::vector<Column> KitColumns() {
    return {KitColumn(), {}, KitColumn(), {}, KitColumn(), {}};
}

// The swaps that play the kits, in the order the tests use them; column 4's second kit is never
// played.
const int kKitSwaps[][4] = {{0, 2, 0, 3}, {2, 2, 2, 3}, {4, 2, 4, 3}, {0, 3, 0, 4}, {2, 3, 2, 4}};

// board_data lists each column top to bottom.
std::string BoardData(const std::vector<Column>& columns) {
    std::string data;
    for (const Column& column : columns) {
        for (int y = kRows - 1; y >= 0; --y) {
            if (!data.empty()) data += "-";
            data += y < static_cast<int>(column.size()) ? column[y] : "O";
        }
    }
    return data;
}

struct Position {
    int x, y;
    bool operator==(const Position&) const = default;
};

// One dumped board: what each slot of each cell holds, and where the holes are.
class BoardView {
public:
    explicit BoardView(const Record& state) : state_(state) {
        for (const auto& cell : state["cells"]) cells_[{cell["x"], cell["y"]}] = cell;
        for (const auto& hole : state["holes"]) holes_.push_back({hole["x"], hole["y"]});
    }
    bool IsCell(Position p) const { return cells_.count({p.x, p.y}) > 0; }
    bool IsHole(Position p) const {
        for (const Position& h : holes_)
            if (h == p) return true;
        return false;
    }
    // "hole" for a position without a cell, "" for an empty slot, else the element's type (with
    // ".L<level>" for obstacles).
    std::string Slot(Position p, const char* slot) const {
        const auto it = cells_.find({p.x, p.y});
        if (it == cells_.end()) return "hole";
        const Record& element = it->second[slot];
        if (element.is_null()) return "";
        std::string text = element["type"];
        if (element.contains("level")) text += ".L" + std::to_string(element["level"].get<int>());
        return text;
    }
    std::string Base(Position p) const { return Slot(p, "base"); }
    std::string Layered(Position p) const { return Slot(p, "layered"); }
    std::string Carpet(Position p) const { return Slot(p, "carpet"); }
    int Goal(const std::string& ingredient) const { return state_["goals"][ingredient]; }
    int Moves() const { return state_["moves"]; }

private:
    Record state_;
    std::map<std::pair<int, int>, Record> cells_;
    std::vector<Position> holes_;
};

// A chip with an optional jail over it, as the dump shows the two slots.
struct Contents {
    std::string base, layered;
    bool operator==(const Contents&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Contents& c) {
    return out << "{" << c.base << (c.layered.empty() ? "" : " under " + c.layered) << "}";
}

class DecorationScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("quorvane-decoration-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Plays `turns` kit swaps (after a first dump of the settled start board) and returns the
    // dumped boards: [0] the start, [t] after turn t. `extraSwaps` replaces kit swaps at the
    // turns given.
    std::vector<BoardView> Play(const std::vector<Column>& columns, const std::string& systemData,
                                const std::string& missionData, const std::string& goals, int turns,
                                const std::map<int, std::string>& extraSwaps = {}) {
        Record level = Record::object();
        level["gid"] = 90;
        level["clear_condition"] = goals;
        level["move_cnt"] = 20;
        level["powerup"] = 100;
        level["drop_data"] = "20,20,20,20,20,20,0,0";
        level["board_data"] = BoardData(columns);
        level["system_data"] = systemData;
        level["mission_data"] = missionData;
        std::ofstream(dir_ / "level.json") << level.dump(2);

        std::ostringstream script;
        script << "stable\ndump\n";
        for (int turn = 1, kit = 0; turn <= turns; ++turn) {
            if (const auto it = extraSwaps.find(turn); it != extraSwaps.end()) {
                script << "swap " << it->second << "\n";
            } else {
                const int* s = kKitSwaps[kit++];
                script << "swap " << s[0] << " " << s[1] << " " << s[2] << " " << s[3] << "\n";
            }
            script << "stable\ndump\n";
        }
        std::ofstream(dir_ / "moves.txt") << script.str();

        const std::string command = "cd '" + dir_.string() + "' && QUORVANE_DATA_HOME='" + dir_.string() +
                                    "' '" + QUORVANE_MATCH3_EXE +
                                    "' --headless --level level.json --seed 11 --script moves.txt "
                                    "--trace trace.jsonl >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        std::ifstream err(dir_ / "err.txt");
        const std::string errors(std::istreambuf_iterator<char>(err), {});
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << errors;
        EXPECT_TRUE(errors.empty()) << errors;

        std::vector<BoardView> boards;
        int turnRecords = 0;
        std::ifstream trace(dir_ / "trace.jsonl");
        for (std::string line; std::getline(trace, line);) {
            const Record record = Record::parse(line);
            if (record["event"] == "turn") ++turnRecords;
            // The last state record is the one written at the end of the run, after the last dump.
            if (record["event"] == "state" && static_cast<int>(boards.size()) <= turns)
                boards.emplace_back(record);
        }
        EXPECT_EQ(turnRecords, turns) << "every swap must have been taken as a turn";
        EXPECT_EQ(static_cast<int>(boards.size()), turns + 1);
        for (int t = 0; t < static_cast<int>(boards.size()); ++t) EXPECT_EQ(boards[t].Moves(), 20 - t);
        return boards;
    }

    std::filesystem::path dir_;
};

// A closed loop of eight tiles around a box on grass (x 6..8, y 0..2), running clockwise from the
// top-left corner: every turn each tile's contents move one tile on, the last tile's to the first.
// A box and a jailed chip ride along; the box on grass in the middle stays put.
TEST_F(DecorationScenarioTest, AClosedBeltMovesEveryTilesContentsOneTileOnEachTurn) {
    const std::vector<Position> tiles{{6, 2}, {7, 2}, {8, 2}, {8, 1}, {8, 0}, {7, 0}, {6, 0}, {6, 1}};
    const std::vector<Contents> start{{"Box.L2", ""},
                                      {"RedChip", ""},
                                      {"YellowChip", ""},
                                      {"GreenChip", ""},
                                      {"CyanChip", "SpringJail.L1"},
                                      {"BlueChip", ""},
                                      {"PurpleChip", ""},
                                      {"RedChip", ""}};
    std::vector<Column> columns = KitColumns();
    // Tile tokens by position: columns bottom up.
    columns.push_back({Chip('p'), Chip('r'), "TA:BG.L2"});
    columns.push_back({Chip('b'), "TA:YA:BG.L3", Chip('r')});
    columns.push_back({"TA:BA.C4:LA.L1", Chip('g'), Chip('y')});
    const int turns = 5;
    const auto boards = Play(columns, "B=6.6:RRDDLLUU", "", "BA.C6:99", turns);
    ASSERT_EQ(static_cast<int>(boards.size()), turns + 1);

    for (int t = 0; t <= turns; ++t) {
        for (size_t i = 0; i < tiles.size(); ++i) {
            const Contents expected = start[(i + tiles.size() * 8 - t) % tiles.size()];
            const Contents seen{boards[t].Base(tiles[i]), boards[t].Layered(tiles[i])};
            EXPECT_EQ(seen, expected)
                << "turn " << t << ", tile " << i << " at (" << tiles[i].x << ", " << tiles[i].y << ")";
        }
        EXPECT_EQ(boards[t].Base({7, 1}), "Box.L3") << "turn " << t;
        EXPECT_EQ(boards[t].Carpet({7, 1}), "GrassTile.L1") << "turn " << t;
    }
    // A spot check that does not lean on the table: the red chip of tile 1 is on tile 3 after two
    // turns, and the box that began on the top-left corner has come round to the bottom right.
    EXPECT_EQ(boards[2].Base({8, 1}), "RedChip");
    EXPECT_EQ(boards[4].Base({8, 0}), "Box.L2");
    EXPECT_EQ(boards[4].Base({6, 2}), "CyanChip");
    EXPECT_EQ(boards[4].Layered({6, 2}), "SpringJail.L1");
}

// An open belt of four tiles along the bottom row (x 6..9) running right: each turn the contents
// move one tile right and the last tile's come round to the first through the portal. A box and a
// jailed chip ride along; after four turns everything is back where it began.
TEST_F(DecorationScenarioTest, AnOpenBeltCarriesItsRidersRightAndTheLastTilesRoundThroughThePortal) {
    const std::vector<Contents> start{
        {"RedChip", ""}, {"Box.L1", ""}, {"YellowChip", "SpringJail.L2"}, {"GreenChip", ""}};
    std::vector<Column> columns = KitColumns();
    columns.push_back({Chip('r')});
    columns.push_back({"TA:BG.L1"});
    columns.push_back({"TA:BA.C2:LA.L2"});
    columns.push_back({Chip('g')});
    const int turns = 5;
    const auto boards = Play(columns, "B=6.8:RRR", "", "BA.C6:99", turns);
    ASSERT_EQ(static_cast<int>(boards.size()), turns + 1);

    for (int t = 0; t <= turns; ++t) {
        for (int i = 0; i < 4; ++i) {
            const Position tile{6 + i, 0};
            const Contents seen{boards[t].Base(tile), boards[t].Layered(tile)};
            EXPECT_EQ(seen, start[(i + 8 - t) % 4]) << "turn " << t << ", tile " << i;
        }
    }
    EXPECT_EQ(boards[1].Base({6, 0}), "GreenChip") << "the last tile's chip comes round to the first";
    EXPECT_EQ(boards[2].Base({6, 0}), "YellowChip");
    EXPECT_EQ(boards[2].Layered({6, 0}), "SpringJail.L2")
        << "the jail comes through the portal with its chip";
}

// Where a cell at p is after one quarter turn about c.
Position Turned(Position p, double cx, double cy, bool clockwise) {
    const double dx = p.x - cx, dy = p.y - cy;
    return clockwise ? Position{static_cast<int>(cx + dy), static_cast<int>(cy - dx)}
                     : Position{static_cast<int>(cx - dy), static_cast<int>(cy + dx)};
}

// A 2x2 square turning clockwise (x 6..7, y 0..1) and a 3x3 square turning counter-clockwise
// (x 9..11, y 0..2): each turn every chip moves a quarter turn about its square's centre.
TEST_F(DecorationScenarioTest, RotatingSquaresTurnTheirChipsAQuarterTurnEachTurn) {
    struct Square {
        Position topLeft;
        int size;
        bool clockwise;
        std::vector<std::string> rowsTopDown;
    };
    const Square squares[] = {{{6, 1}, 2, true, {"ry", "gc"}}, {{9, 2}, 3, false, {"ryg", "cbp", "yrc"}}};
    const std::map<char, std::string> names{{'r', "RedChip"},  {'y', "YellowChip"}, {'g', "GreenChip"},
                                            {'c', "CyanChip"}, {'b', "BlueChip"},   {'p', "PurpleChip"}};

    std::vector<Column> columns = KitColumns();
    for (const Square& square : squares) {
        columns.resize(square.topLeft.x);  // a hole column before each square
        for (int i = 0; i < square.size; ++i) {
            Column column;
            for (int j = square.size - 1; j >= 0; --j) column.push_back(Chip(square.rowsTopDown[j][i]));
            columns.push_back(column);
        }
    }
    const int turns = 5;
    const auto boards = Play(columns, "R=6.7:0:2-9.6:1:3", "", "BA.C6:99", turns);
    ASSERT_EQ(static_cast<int>(boards.size()), turns + 1);

    for (const Square& square : squares) {
        const double cx = square.topLeft.x + (square.size - 1) / 2.0;
        const double cy = square.topLeft.y - (square.size - 1) / 2.0;
        for (int i = 0; i < square.size; ++i) {
            for (int j = 0; j < square.size; ++j) {
                Position at{square.topLeft.x + i, square.topLeft.y - j};
                const std::string chip = names.at(square.rowsTopDown[j][i]);
                for (int t = 0; t <= turns; ++t) {
                    EXPECT_EQ(boards[t].Base(at), chip)
                        << "turn " << t << ": the chip that began at (" << square.topLeft.x + i << ", "
                        << square.topLeft.y - j << ") should be at (" << at.x << ", " << at.y << ")";
                    at = Turned(at, cx, cy, square.clockwise);
                }
            }
        }
    }
    // The corners by hand: clockwise, top-left red goes to top-right; counter-clockwise, the 3x3's
    // top-left red goes to bottom-left, its bottom-left to bottom-right, its top-right to top-left, and its
    // centre stays.
    EXPECT_EQ(boards[1].Base({7, 1}), "RedChip");
    EXPECT_EQ(boards[1].Base({6, 1}), "GreenChip");
    EXPECT_EQ(boards[1].Base({9, 0}), "RedChip");
    EXPECT_EQ(boards[1].Base({11, 0}), "YellowChip");
    EXPECT_EQ(boards[1].Base({9, 2}), "GreenChip");
    EXPECT_EQ(boards[1].Base({10, 1}), "BlueChip");
    EXPECT_EQ(boards[4].Base({6, 1}), "RedChip") << "four quarter turns bring the square back";
}

// A cell at (6, 0) that moves 2 right and back, and one at (10, 4) that moves 2 down and back: after
// an odd number of turns each stands at its far end and its old place is a hole; after an even
// number it is home. Each carries its chip.
TEST_F(DecorationScenarioTest, MovingCellsShuttleOutOnOneTurnAndBackOnTheNext) {
    std::vector<Column> columns = KitColumns();
    columns.push_back({Chip('r')});                             // x 6
    columns.push_back({});                                      // x 7
    columns.push_back({});                                      // x 8
    columns.push_back({});                                      // x 9
    columns.push_back({"O", "O", "O", "O", "TA:BA.C2:LA.L1"});  // x 10
    const int turns = 4;
    const auto boards = Play(columns, "M=6.8:0:2-10.4:3:2", "", "BA.C6:99", turns);
    ASSERT_EQ(static_cast<int>(boards.size()), turns + 1);

    struct Shuttle {
        Position home, away;
        Contents rider;
    };
    const Shuttle shuttles[] = {{{6, 0}, {8, 0}, {"RedChip", ""}},
                                {{10, 4}, {10, 2}, {"YellowChip", "SpringJail.L1"}}};
    for (int t = 0; t <= turns; ++t) {
        for (const Shuttle& s : shuttles) {
            const Position at = t % 2 ? s.away : s.home;
            const Position left = t % 2 ? s.home : s.away;
            EXPECT_TRUE(boards[t].IsCell(at)) << "turn " << t << ": (" << at.x << ", " << at.y << ")";
            EXPECT_EQ((Contents{boards[t].Base(at), boards[t].Layered(at)}), s.rider) << "turn " << t;
            EXPECT_TRUE(boards[t].IsHole(left)) << "turn " << t << ": (" << left.x << ", " << left.y << ")";
        }
        // The positions in between are never cells.
        EXPECT_TRUE(boards[t].IsHole({7, 0})) << "turn " << t;
        EXPECT_TRUE(boards[t].IsHole({10, 3})) << "turn " << t;
    }
}

// Two mice: one starts above an empty exit (6, 1) with an empty cell under it and falls through the
// exit to the bottom (not collected: it never rested on the exit); the other sits on two reds above
// the exit (8, 0), is swapped up so the reds match, falls onto the exit and is collected there.
TEST_F(DecorationScenarioTest, AToyMouseIsCollectedOnAnExitOnlyWhenItComesToRestThere) {
    std::vector<Column> columns = KitColumns();
    columns.push_back({"TA", "TA.C1", "TA:BF"});                        // x 6
    columns.push_back({});                                              // x 7
    columns.push_back({"TA.C1:BA.C1", Chip('r'), "TA:BF", Chip('r')});  // x 8
    const int turns = 3;
    const auto boards = Play(columns, "", "", "BF:2-BA.C6:99", turns, {{2, "8 2 8 3"}});
    ASSERT_EQ(static_cast<int>(boards.size()), turns + 1);

    for (int t = 0; t <= turns; ++t) {
        EXPECT_EQ(boards[t].Base({6, 0}), "ToyMouse") << "turn " << t << ": the mouse that fell through";
        EXPECT_EQ(boards[t].Base({6, 1}), "") << "turn " << t;
        EXPECT_EQ(boards[t].Base({6, 2}), "") << "turn " << t;
    }
    for (int t = 0; t <= 1; ++t) {
        EXPECT_EQ(boards[t].Goal("ToyMouse"), 2) << "turn " << t;
        EXPECT_EQ(boards[t].Base({8, 2}), "ToyMouse") << "turn " << t;
        EXPECT_EQ(boards[t].Base({8, 0}), "RedChip") << "turn " << t;
    }
    for (int t = 2; t <= turns; ++t) {
        EXPECT_EQ(boards[t].Goal("ToyMouse"), 1) << "turn " << t;
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(boards[t].Base({8, y}), "") << "turn " << t << ", (8, " << y << ")";
    }
}

// An upright biscuit under the grass of (0, 3) and (0, 2) in the first kit column: the first kit
// pops rows 0..2 and clears the grass of (0, 2) only, so the biscuit stays hidden; the second pops
// rows 1..3, clears (0, 3) and the biscuit is collected. Grass beside it, at (2, 0), is cleared
// afterwards and changes nothing for the biscuit.
TEST_F(DecorationScenarioTest, ABiscuitIsCollectedOnlyWhenTheGrassOfEveryCellOverItIsGone) {
    std::vector<Column> columns = KitColumns();
    columns[0][2] = "TA:YA:BA.C3";
    columns[0][3] = "TA:YA:BA.C1";
    columns[2][0] = "TA:YA:BA.C1";
    const int turns = 3;
    const auto boards = Play(columns, "", "C=0.5:0:1", "MA:1-YA:3-BA.C6:99", turns, {{2, "0 3 0 4"}});
    ASSERT_EQ(static_cast<int>(boards.size()), turns + 1);

    const std::string grass = "GrassTile.L1";
    EXPECT_EQ(boards[0].Carpet({0, 2}), grass);
    EXPECT_EQ(boards[0].Carpet({0, 3}), grass);
    EXPECT_EQ(boards[0].Goal("Biscuit"), 1);

    EXPECT_EQ(boards[1].Carpet({0, 2}), "");
    EXPECT_EQ(boards[1].Carpet({0, 3}), grass);
    EXPECT_EQ(boards[1].Goal("GrassTile"), 2);
    EXPECT_EQ(boards[1].Goal("Biscuit"), 1) << "one covered cell still has grass";

    EXPECT_EQ(boards[2].Carpet({0, 3}), "");
    EXPECT_EQ(boards[2].Goal("GrassTile"), 1);
    EXPECT_EQ(boards[2].Goal("Biscuit"), 0) << "no grass is left over the biscuit";

    EXPECT_EQ(boards[3].Carpet({2, 0}), "");
    EXPECT_EQ(boards[3].Goal("GrassTile"), 0);
    EXPECT_EQ(boards[3].Goal("Biscuit"), 0);
}

}  // namespace
}  // namespace Quorvane::App
