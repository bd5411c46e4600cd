// Match analysis through one cell: shapes, partners, special chips and the cells of a solution.
#include <gtest/gtest.h>

#include "../BoardFixture.h"
#include "board/IngameLink.h"
#include "board/elements/Cell.h"
#include "board/rules/MatchAnalyzer.h"

namespace Quorvane::BoardTesting {
namespace {

using MatchAnalyzerTest = BoardTest;

// Leaving out the origin passes -1, -1, which the solution carries back unchanged in originX; a
// real origin matters where a hint must name the cell whose chip moves.
std::optional<Solution> Analyze(BoardTest& test, int x, int y, int originX = -1, int originY = -1) {
    return test.CellAt(x, y)->matchAnalyzer->AnalyzeMatchSolution(originX, originY);
}

// Keeps the order of the cells, so comparing the result checks the sequence as well as the set.
// Each pointer must be non-null, because it is dereferenced here.
std::vector<BoardPosition> Positions(const std::vector<Cell*>& cells) {
    std::vector<BoardPosition> out;
    for (Cell* cell : cells) out.push_back(cell->pos);
    return out;
}

// One board and the solution expected from one cell of it. For lines and crossings, count is the
// analysed cell plus the arms of each direction that is set: the L at its corner gives 1 + 2 + 2 =
// 5, with the corner counted once.
struct ShapeCase {
    const char* name;
    // The first string is the highest row while y grows upwards, so in a case of three rows the
    // first one is y = 2.
    std::vector<std::string> rows;  // bottom rows of the board, top first
    BoardPosition analysed;
    // Row, column and square. A direction is set from three in a run; a shorter arm may still be
    // reported in its neg or pos field.
    bool h, v, b;
    // Zero means that no solution is expected, and the fields after it are then not compared.
    int count;
    // Matching chips on each side, without the analysed cell; neg runs towards smaller x or y. The
    // vertical line of four analysed at y = 1 has one below and two above.
    int negH, posH, negV, posV;
    // Tells which square was found, 2 for up-right and 3 for down-left, and is 0 when the solution
    // is not a square. A square reports its four arms as 0.
    int boxCombinationPos;
    // For lines the order is the analysed cell, then right, left, up and down, each going
    // outwards. For a square it is the analysed cell, the diagonal one, the vertical neighbour and
    // the horizontal one.
    std::vector<BoardPosition> cells;  // GetAvailableCellInSolution, in order
};

TEST_F(MatchAnalyzerTest, EachShapeGivesItsSolutionAndItsCellsInOrder) {
    // The rows also fix the precedence: a line of four or a crossing of five beats a square, and a
    // square beats a line of three. Where four beats the square, posV stays 1 although v is false,
    // and count is 1 + 3 = 4 without it.
    const std::vector<ShapeCase> cases = {
        {"line of three, middle",
         {"rrr"},
         {1, 0},
         true,
         false,
         false,
         3,
         1,
         1,
         0,
         0,
         0,
         {{1, 0}, {2, 0}, {0, 0}}},
        {"line of four, left end",
         {"rrrr"},
         {0, 0},
         true,
         false,
         false,
         4,
         0,
         3,
         0,
         0,
         0,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"line of five",
         {"rrrrr"},
         {2, 0},
         true,
         false,
         false,
         5,
         2,
         2,
         0,
         0,
         0,
         {{2, 0}, {3, 0}, {4, 0}, {1, 0}, {0, 0}}},
        {"vertical line of four",
         {"r", "r", "r", "r"},
         {0, 1},
         false,
         true,
         false,
         4,
         0,
         0,
         1,
         2,
         0,
         {{0, 1}, {0, 2}, {0, 3}, {0, 0}}},
        {"square up-right",
         {"rr", "rr"},
         {0, 0},
         false,
         false,
         true,
         4,
         0,
         0,
         0,
         0,
         2,
         {{0, 0}, {1, 1}, {0, 1}, {1, 0}}},
        {"square down-left",
         {"rr", "rr"},
         {1, 1},
         false,
         false,
         true,
         4,
         0,
         0,
         0,
         0,
         3,
         {{1, 1}, {0, 0}, {1, 0}, {0, 1}}},
        {"square beats a line of three",
         {"rr_", "rrr"},
         {0, 0},
         false,
         false,
         true,
         4,
         0,
         0,
         0,
         0,
         2,
         {{0, 0}, {1, 1}, {0, 1}, {1, 0}}},
        {"a line of four beats the square",
         {"rr__", "rrrr"},
         {0, 0},
         true,
         false,
         false,
         4,
         0,
         3,
         0,
         1,
         0,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"L at its corner",
         {"rrr", "__r", "__r"},
         {2, 2},
         true,
         true,
         false,
         5,
         2,
         0,
         2,
         0,
         0,
         {{2, 2}, {1, 2}, {0, 2}, {2, 1}, {2, 0}}},
        {"L at its arm's end",
         {"rrr", "__r", "__r"},
         {0, 2},
         true,
         false,
         false,
         3,
         0,
         2,
         0,
         0,
         0,
         {{0, 2}, {1, 2}, {2, 2}}},
        {"T",
         {"rrr", "_r_", "_r_"},
         {1, 2},
         true,
         true,
         false,
         5,
         1,
         1,
         2,
         0,
         0,
         {{1, 2}, {2, 2}, {0, 2}, {1, 1}, {1, 0}}},
        {"a square inside an L of five loses to the L",
         {"r__", "rr_", "rrr"},
         {0, 0},
         true,
         true,
         false,
         5,
         0,
         2,
         0,
         2,
         0,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}},
        {"a square inside a T of five loses to the T",
         {"rrr", "rr_", "_r_"},
         {1, 2},
         true,
         true,
         false,
         5,
         1,
         1,
         2,
         0,
         0,
         {{1, 2}, {2, 2}, {0, 2}, {1, 1}, {1, 0}}},
        {"of two squares the last one found wins",
         {"rrr", "rrr"},
         {1, 0},
         false,
         false,
         true,
         4,
         0,
         0,
         0,
         0,
         2,
         {{1, 0}, {2, 1}, {1, 1}, {2, 0}}},
        {"L of four and three",
         {"r___", "r___", "rrrr"},
         {0, 0},
         true,
         true,
         false,
         6,
         0,
         3,
         0,
         2,
         0,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}}},
        {"cross of four and four",
         {"_r__", "rrrr", "_r__", "_r__"},
         {1, 2},
         true,
         true,
         false,
         7,
         1,
         2,
         2,
         1,
         0,
         {{1, 2}, {2, 2}, {3, 2}, {0, 2}, {1, 3}, {1, 1}, {1, 0}}},
        {"holes and other colours end a run", {"ry.rr"}, {0, 0}, false, false, false, 0, 0, 0, 0, 0, 0, {}},
    };
    for (const ShapeCase& shape : cases) {
        SCOPED_TRACE(shape.name);
        // All shapes share one fixture, so the board of the previous row has to go before the next
        // is loaded.
        handler().RemoveBoard();
        Load(Picture(shape.rows));
        const auto solution = Analyze(*this, shape.analysed.x, shape.analysed.y);
        // This row must leave the loop here, since the checks below dereference the optional.
        if (shape.count == 0) {
            EXPECT_FALSE(solution.has_value());
            continue;
        }
        // A missing solution ends the whole test, so the shapes after it are not tried.
        ASSERT_TRUE(solution.has_value());
        EXPECT_EQ(solution->x, shape.analysed.x);
        EXPECT_EQ(solution->y, shape.analysed.y);
        EXPECT_EQ(solution->originX, -1);
        EXPECT_EQ(solution->h, shape.h);
        EXPECT_EQ(solution->v, shape.v);
        EXPECT_EQ(solution->b, shape.b);
        EXPECT_FALSE(solution->s);
        EXPECT_EQ(solution->count, shape.count);
        EXPECT_EQ(solution->negH, shape.negH);
        EXPECT_EQ(solution->posH, shape.posH);
        EXPECT_EQ(solution->negV, shape.negV);
        EXPECT_EQ(solution->posV, shape.posV);
        EXPECT_EQ(solution->boxCombinationPos, shape.boxCombinationPos);
        EXPECT_EQ(Positions(handler().GetAvailableCellInSolution(*solution, false, false)), shape.cells);
    }
}

TEST_F(MatchAnalyzerTest, FallingPoppingAndToyMouseChipsAreNoPartners) {
    Load(Picture({"rrr"}));
    // The flag is set by hand and no frame runs, so the chip stays in its cell and the flag alone
    // breaks the line, leaving two partners.
    ChipAt(2, 0)->isDropping = true;
    EXPECT_FALSE(Analyze(*this, 0, 0).has_value());
    EXPECT_FALSE(Analyze(*this, 2, 0).has_value());  // a falling chip is not analysed either
    // Each flag is cleared before the next is tried, so a refusal has one possible cause; the last
    // check shows that the line matches again once both are off.
    ChipAt(2, 0)->isDropping = false;
    ChipAt(2, 0)->isPopping = true;
    EXPECT_FALSE(Analyze(*this, 0, 0).has_value());
    ChipAt(2, 0)->isPopping = false;
    EXPECT_TRUE(Analyze(*this, 0, 0).has_value());

    handler().RemoveBoard();
    // The mouse stands between two reds and a third one: if it counted as a partner, the row would
    // be a run of four.
    Load(Picture({"rrMr"}));
    EXPECT_FALSE(Analyze(*this, 0, 0).has_value());
    EXPECT_FALSE(Analyze(*this, 2, 0).has_value());  // nor is a toy mouse
    EXPECT_FALSE(CellAt(2, 0)->IsMatchable());
}

TEST_F(MatchAnalyzerTest, AJailedChipIsAPartnerLikeAnyOther) {
    Load(Picture({"rRr"}));
    // Analysed from the free left end, the run has to pass through the jailed chip in the middle
    // to reach 3.
    const auto solution = Analyze(*this, 0, 0);
    ASSERT_TRUE(solution.has_value());
    EXPECT_EQ(solution->count, 3);
}

TEST_F(MatchAnalyzerTest, SpecialChipsGiveASpecialSolutionWhereTheyCanFire) {
    Load(Picture({"Hyg"}));
    auto bomb = Analyze(*this, 0, 0);
    ASSERT_TRUE(bomb.has_value());
    // A special solution needs no partners: its count of 1 is the chip itself, although both
    // neighbours are of other kinds.
    EXPECT_TRUE(bomb->s);
    EXPECT_EQ(bomb->count, 1);
    // Resolved on its own it does nothing.
    handler().MatchSolution(bomb);
    EXPECT_EQ(IngameLink::ComboCount, 0);
    EXPECT_FALSE(ChipAt(0, 0)->isPopping);
    EXPECT_TRUE(handler().GetAvailableCellInSolution(*bomb, false, false).empty());
    // The hint shows the cell whose chip has to move: the origin.
    bomb = Analyze(*this, 0, 0, 1, 0);
    // With both flags true the result is the origin passed to the analysis, (1,0); with the second
    // one false it is the analysed cell, (0,0).
    EXPECT_EQ(Positions(handler().GetAvailableCellInSolution(*bomb, true, true)),
              (std::vector<BoardPosition>{{1, 0}}));
    EXPECT_EQ(Positions(handler().GetAvailableCellInSolution(*bomb, true, false)),
              (std::vector<BoardPosition>{{0, 0}}));
}

TEST_F(MatchAnalyzerTest, ARainbowYarnNeedsAFreeColourChipBesideIt) {
    // Neighbours: a box, a jailed chip, a special chip, and a free colour chip only diagonally.
    Load(Picture({"XH_", "WR_", "_Xr"}));
    // Beside the yarn at (0,1) are a box above, a jailed chip to the right and an empty cell
    // below, and none of them is enough.
    EXPECT_FALSE(Analyze(*this, 0, 1).has_value());
    // The empty cell below the yarn gets the chip and nothing else changes, so this neighbour
    // alone makes the difference.
    PutChip(0, 0, BoardIngredient::BlueChip);
    const auto yarn = Analyze(*this, 0, 1);
    ASSERT_TRUE(yarn.has_value());
    EXPECT_TRUE(yarn->s);
}

TEST_F(MatchAnalyzerTest, AToyBallFiresWhereverItHasANeighbour) {
    Load(Picture({"T.", "..", "._"}));
    // The cells around the ball are holes; the one real cell besides its own, (1,0), is two rows
    // down and too far away.
    EXPECT_FALSE(Analyze(*this, 0, 2).has_value());
    handler().RemoveBoard();
    Load(Picture({"T.", "._"}));  // only a diagonal neighbour, and it is empty
    // The ball at (0,1) now touches (1,0) at a corner. That is enough, so diagonals count here,
    // unlike for the yarn, and the neighbour needs no chip.
    const auto ball = Analyze(*this, 0, 1);
    ASSERT_TRUE(ball.has_value());
    EXPECT_TRUE(ball->s);
}

}  // namespace
}  // namespace Quorvane::BoardTesting
