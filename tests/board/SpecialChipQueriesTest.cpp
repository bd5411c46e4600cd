// The board's queries about colour and special chips, and the power-up that turns a colour chip
// into a rainbow ball.
#include <gtest/gtest.h>

#include <set>

#include "BoardFixture.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/SpecialChip.h"

namespace Quorvane::BoardTesting {
namespace {

using SpecialChipQueriesTest = BoardTest;
using I = BoardIngredient;

std::vector<BoardPosition> Positions(const std::vector<Handle<Cell>>& cells) {
    std::vector<BoardPosition> out;
    for (const Handle<Cell>& cell : cells) out.push_back(cell->pos);
    return out;
}

TEST_F(SpecialChipQueriesTest, ListsWalkTheCellMapInOrder) {
    // Column by column from the left, rows from the bottom; a jailed chip is not "only a colour
    // chip", a toy mouse is neither.
    Load(Picture({"rH_", "WRg", "gMT"}));
    EXPECT_EQ(Positions(handler().GetListCellIncludingOnlyColorChip()),
              (std::vector<BoardPosition>{{0, 0}, {0, 2}, {2, 1}}));
    std::vector<BoardPosition> specials;
    std::vector<I> types;
    for (const Handle<SpecialChip>& chip : handler().GetRemainSpecialChips()) {
        specials.push_back(chip->CurrentCell()->pos);
        types.push_back(chip->type);
    }
    EXPECT_EQ(specials, (std::vector<BoardPosition>{{0, 1}, {1, 2}, {2, 0}}));
    EXPECT_EQ(types, (std::vector<I>{I::RainbowBall, I::HorizontalBomb, I::SpecialChip2x2}));
}

TEST_F(SpecialChipQueriesTest, WithoutAColourChipThePowerUpFindsNothingAndChangesNothing) {
    Load(Picture({"HWT", "_RM"}));
    EXPECT_EQ(handler().GetRandomPositionOfColorChip(), (BoardPosition{-1, -1}));
    handler().MakePowerUp();
    EXPECT_EQ(TypeAt(0, 1), I::HorizontalBomb);
    EXPECT_EQ(TypeAt(1, 1), I::RainbowBall);
    EXPECT_EQ(TypeAt(2, 1), I::SpecialChip2x2);
    EXPECT_EQ(TypeAt(1, 0), I::RedChip);  // jailed
    EXPECT_TRUE(errors().empty());
}

TEST_F(SpecialChipQueriesTest, ThePowerUpTurnsTheOneFreeColourChipIntoARainbowBall) {
    Load(Picture({"HWT", "gRM"}));
    EXPECT_EQ(handler().GetRandomPositionOfColorChip(), (BoardPosition{0, 0}));
    handler().MakePowerUp();
    EXPECT_EQ(TypeAt(0, 0), I::RainbowBall);
    EXPECT_NE(dynamic_cast<SpecialChip*>(ChipAt(0, 0)), nullptr);
    EXPECT_EQ(TypeAt(1, 0), I::RedChip);
}

TEST_F(SpecialChipQueriesTest, TheRandomColourChipIsDrawnOverTheWholeBoard) {
    // Every free colour chip is found by some draw; none of the others ever is.
    Load(Picture({"rgr", "gHg", "rgr"}));
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 200; ++i) {
        const BoardPosition pos = handler().GetRandomPositionOfColorChip();
        ASSERT_NE(pos, (BoardPosition{1, 1}));
        ASSERT_TRUE(CellAt(pos.x, pos.y)->IsThereOnlyColorChip());
        seen.insert({pos.x, pos.y});
    }
    EXPECT_EQ(seen.size(), 8u);
}

}  // namespace
}  // namespace Quorvane::BoardTesting
