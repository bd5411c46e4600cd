// The start board's colour fill: weighted draws, no ready match, and the rules that make it end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "BoardFixture.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/ToyMouse.h"
#include "engine/Engine.h"
#include "engine/Random.h"

namespace Quorvane::BoardTesting {
namespace {

using ColorFillTest = BoardTest;

// Whether any colour chip of the board is in a line of three or a 2x2 square of one colour.
bool HasReadyMatch(BoardTest& test, int width) {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < Board::height; ++y) {
            const BoardIngredient t = test.ChipAt(x, y) ? test.ChipAt(x, y)->type : BoardIngredient::None;
            if (!IsColorChip(t)) continue;
            const auto same = [&](int dx, int dy) {
                Chip* other = test.ChipAt(x + dx, y + dy);
                return other && other->type == t;
            };
            if ((same(1, 0) && same(2, 0)) || (same(0, 1) && same(0, 2)) ||
                (same(1, 0) && same(0, 1) && same(1, 1)))
                return true;
        }
    }
    return false;
}

std::vector<std::string> FullRows(int width, char c) {
    return std::vector<std::string>(Board::height, std::string(static_cast<size_t>(width), c));
}

struct FillCase {
    const char* name;
    std::vector<std::string> rows;  // as Picture takes them
    const char* weights;            // drop_data
    uint64_t seeds;                 // seeds 1 to this are tried
};

// Whatever the seed, every random cell gets a colour the level can draw, and no colour chip of the
// start board stands in a line of three or a 2x2 square of its colour.
TEST_F(ColorFillTest, EverySeedFillsTheRandomCellsWithDrawableColoursAndNoReadyMatch) {
    const std::vector<FillCase> cases = {
        {"three colours on a full board", FullRows(12, '?'), "10,10,10,0,0,0,0,0", 20},
        {"two equal colours in two columns", FullRows(2, '?'), "50,50,0,0,0,0,0,0", 30},
        // Fixed pairs above, beside and below random cells: each random cell must avoid them.
        {"random cells beside fixed pairs", {"rr?yy", "??r??", "?g?bb", "?g???", "r?yy?"}, "10,10,10,10,10,0,0,0",
         30},
    };
    for (const FillCase& c : cases) {
        const int width = static_cast<int>(c.rows.front().size());
        const int top = static_cast<int>(c.rows.size()) - 1;
        for (uint64_t seed = 1; seed <= c.seeds; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            Engine::random().Seed(seed);
            handler().RemoveBoard();
            level.ClearDatas();
            Load(Picture(c.rows), c.weights);
            ASSERT_FALSE(HasReadyMatch(*this, width));
            for (int row = 0; row <= top; ++row)
                for (int x = 0; x < width; ++x) {
                    if (c.rows[static_cast<size_t>(row)][static_cast<size_t>(x)] != '?') continue;
                    const BoardIngredient t = TypeAt(x, top - row);
                    ASSERT_TRUE(IsColorChip(t)) << "column " << x << ", row " << row << ": " << ToString(t);
                    EXPECT_GT(level.dropChipProb[static_cast<size_t>(ColorIndexOf(t))], 0)
                        << "column " << x << ", row " << row << ": " << ToString(t);
                }
        }
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(ColorFillTest, FixedColoursAreKeptAndEveryDrawHonoursTheWeights) {
    Load(Picture(FullRows(6, '?'), {}), "0,0,0,5,5,5,0,0");
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 9; ++y) {
            const int color = static_cast<int>(TypeAt(x, y)) - 7;
            ASSERT_GE(color, 4);
            ASSERT_LE(color, 6);
        }
    handler().RemoveBoard();
    Load(Picture({"rgp"}));
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::RedChip);
    EXPECT_EQ(TypeAt(1, 0), BoardIngredient::GreenChip);
    EXPECT_EQ(TypeAt(2, 0), BoardIngredient::PurpleChip);
}

TEST_F(ColorFillTest, TheLowerRightSquareGivesWayAfterOneHundredRedraws) {
    // Only red can be drawn, and the random cell (0, 1) would close a red square with the fixed
    // (0, 0), (1, 0), (1, 1): drawn 100 times over, it is red on the 101st draw.
    Random expected = Engine::random();
    Load(Picture({"?r", "rr"}), "20,0,0,0,0,0,0,0");
    for (int i = 0; i < 101; ++i) expected.Range(0, 20);
    EXPECT_EQ(Engine::random().NextUInt(), expected.NextUInt());
    EXPECT_EQ(TypeAt(0, 1), BoardIngredient::RedChip);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ColorFillTest, ACellThatNoColourFitsTakesItsDrawAndSaysSo) {
    // (2, 2) has a red pair on its left and a yellow pair below it; only red and yellow exist.
    Load(Picture({"rr?", "..y", "..y"}), "50,50,0,0,0,0,0,0");
    EXPECT_TRUE(TypeAt(2, 2) == BoardIngredient::RedChip || TypeAt(2, 2) == BoardIngredient::YellowChip);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("2x2"), std::string::npos) << errors()[0];
}

TEST_F(ColorFillTest, NoWeightsLeaveTheRandomCellsEmptyWithOneError) {
    Load(Picture({"???", "r?r"}), "0,0,0,0,0,0,0,0");
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::RedChip);
    EXPECT_EQ(TypeAt(1, 0), BoardIngredient::None);
    EXPECT_EQ(TypeAt(0, 1), BoardIngredient::None);
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(ColorFillTest, WeightedDrawsWalkTheColoursInOrder) {
    Load(Picture({"_"}), "0,0,7,0,0,0,0,0");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(handler().GetRandomColorOfChip(), 3);
    // A draw takes one number below the sum of the weights and walks the colours from red to
    // purple, each colour owning as many numbers as its weight (a toy mouse's weight comes last).
    // A copy of the generator tells which number the next draw takes.
    const std::vector<std::array<int32_t, 7>> weightSets = {
        {1, 2, 3, 0, 0, 4, 0}, {0, 5, 0, 0, 0, 1, 0}, {3, 3, 3, 3, 3, 3, 0}, {9, 0, 0, 0, 0, 1, 0},
        {0, 0, 2, 0, 1, 0, 3}, {1, 0, 0, 0, 0, 0, 5}};
    for (const auto& weights : weightSets) {
        std::copy_n(weights.begin(), 6, level.dropChipProb.begin());
        level.dropToyMouseProb = weights[6];
        const bool withMouse = weights[6] > 0;
        const int32_t sum = std::accumulate(weights.begin(), weights.end(), 0);
        std::array<int, 7> drawn{};
        for (int i = 0; i < 300; ++i) {
            Random copy = Engine::random();
            int32_t number = copy.Range(0, sum);
            size_t owner = 0;
            while (number >= weights[owner]) number -= weights[owner++];
            if (withMouse) {
                const BoardIngredient expected =
                    owner == 6 ? BoardIngredient::ToyMouse : ColorChipOfNumber(static_cast<int32_t>(owner) + 1);
                ASSERT_EQ(handler().GetRandomColorOfChipWithToyMouse(), expected) << "draw " << i;
            } else {
                ASSERT_EQ(handler().GetRandomColorOfChip(), static_cast<int32_t>(owner) + 1) << "draw " << i;
            }
            ++drawn[owner];
        }
        for (size_t k = 0; k < 7; ++k) EXPECT_EQ(drawn[k] > 0, weights[k] > 0) << "colour " << k + 1;
    }
    level.dropToyMouseProb = 0;
    level.totalGeneratedToyMouse = 0;
    level.generatedToyMouseOnBoard = 0;
    level.dropChipProb = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(handler().GetRandomColorOfChip(), 0);
    level.dropToyMouseProb = 5;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(handler().GetRandomColorOfChipWithToyMouse(), BoardIngredient::ToyMouse);
    EXPECT_EQ(level.totalGeneratedToyMouse, 3);
    EXPECT_EQ(level.generatedToyMouseOnBoard, 3);
    level.dropToyMouseProb = 0;
    EXPECT_EQ(handler().GetRandomColorOfChipWithToyMouse(), BoardIngredient::None);
    EXPECT_EQ(handler().CheckBoardBoundaryOfChipID(BoardColorGrid{}, -1, 0), 0);
    EXPECT_EQ(handler().CheckBoardBoundaryOfChipID(BoardColorGrid{}, 12, 0), 0);
}

}  // namespace
}  // namespace Quorvane::BoardTesting
