// The cell map, neighbours and the board's layout in the scene.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/Utils.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"

namespace Quorvane::BoardTesting {
namespace {

using GridTest = BoardTest;

// CellAt counts rows from the bottom, so the picture's first row is y = 1 and its '.' is (1, 1).
// An empty cell such as the '_' at (2, 1) still has a Cell; a hole has none.
TEST_F(GridTest, GetCellIsNullOutsideTheGridAndAtHoles) {
    Load(Picture({"?._", "???"}));
    EXPECT_NE(CellAt(0, 0), nullptr);
    EXPECT_NE(CellAt(2, 1), nullptr);
    EXPECT_EQ(CellAt(1, 1), nullptr);  // a hole
    EXPECT_EQ(CellAt(12, 0), nullptr);
    // The key is column * 9 + row, so an unchecked (0, 9) would give key 9, which belongs to the
    // existing cell (1, 0). The row has to be checked before the key is used.
    EXPECT_EQ(CellAt(0, 9), nullptr);
    EXPECT_EQ(CellAt(-1, 3), nullptr);
    EXPECT_EQ(handler().GetNearCell(0, 0, Side::LeftBottom), nullptr);
    // Both sides are null here: a hole reads just like a position outside the grid.
    EXPECT_EQ(handler().GetNearCell(0, 0, Side::RightTop), CellAt(1, 1) /* the hole */);
    EXPECT_EQ(handler().GetNearCell(0, 0, Side::Right), CellAt(1, 0));
    EXPECT_EQ(handler().GetCell(BoardPosition{2, 1}), CellAt(2, 1));
}

TEST_F(GridTest, CellsAreNamedPlacedAndKeyedByColumnTimesHeightPlusRow) {
    Load(Picture({"__", "__"}));
    Cell* cell = CellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->gameObject()->name(), "Cell_1x0");
    EXPECT_EQ(cell->pos, (BoardPosition{1, 0}));
    EXPECT_EQ(handler().board.cells[1 * 9 + 0].Get(), cell);
    // Cells are 56 units apart, counted from column 4 and row 4: column 1 gives -168 and row 0
    // gives -224.
    EXPECT_EQ(cell->gameObject()->localPosition(), (Vec3{56 * (1 - 4.0f), 56 * (0 - 4.0f), 0}));
    // The board root sits where its two columns are centred on the level root (their cells at
    // -224 and -168 inside it, half a cell either side of it), at unit scale.
    GameObject* root = handler().boardObj.Get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Board");
    EXPECT_EQ(root->localPosition(), (Vec3{196, 0, 0}));
    EXPECT_EQ(root->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(cell->gameObject()->parent(), root);
}

TEST_F(GridTest, EveryCellKnowsAllEightNeighboursWithNullWhereThereIsNone) {
    Load(Picture({"___", "_._", "___"}));
    Cell* corner = CellAt(0, 0);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ((*corner)[Side::Right], CellAt(1, 0));
    EXPECT_EQ((*corner)[Side::Top], CellAt(0, 1));
    EXPECT_EQ((*corner)[Side::RightTop], nullptr);  // the hole in the middle
    EXPECT_EQ((*corner)[Side::Left], nullptr);
    EXPECT_EQ((*corner)[Side::Null], nullptr);
    // The hole at (1, 1) lies directly below (1, 2), while both cells diagonally below it exist.
    Cell* top = CellAt(1, 2);
    EXPECT_EQ((*top)[Side::LeftBottom], CellAt(0, 1));
    EXPECT_EQ((*top)[Side::RightBottom], CellAt(2, 1));
    EXPECT_EQ((*top)[Side::Bottom], nullptr);
}

// Only the map entry moves: the picture has no cell at (5, 5), and cell->pos keeps its old value,
// so code that really moves a cell must update pos as well.
TEST_F(GridTest, ChangePositionOfCellReKeysWithoutTouchingTheCell) {
    Load(Picture({"__"}));
    Cell* cell = CellAt(0, 0);
    handler().ChangePositionOfCell({0, 0}, {5, 5}, cell);
    EXPECT_EQ(CellAt(0, 0), nullptr);
    EXPECT_EQ(CellAt(5, 5), cell);
    EXPECT_EQ(cell->pos, (BoardPosition{0, 0}));
    handler().ChangePositionOfCell({1, 0}, cell);  // replaces the entry there
    EXPECT_EQ(CellAt(1, 0), cell);
}

TEST(UtilsTest, DirectionAndNumberHelpers) {
    EXPECT_EQ(Utils::DirectionByVector(0, 0), Side::Null);
    // (2, 0) points right but is longer than one step, so it has no side.
    EXPECT_EQ(Utils::DirectionByVector(2, 0), Side::Null);
    EXPECT_EQ(Utils::DirectionByVector(-1, -1), Side::LeftBottom);
    EXPECT_EQ(Utils::MirrorSide(Side::Null), Side::Null);
    EXPECT_EQ(Utils::allSides[5], Side::RightBottom);
    EXPECT_EQ(Utils::GetNormalizedStartPositionOfDirection(DropDirection::Right), (Vec3{-1, 0, 0}));
    EXPECT_EQ(Utils::GetRotationOfDirection(DropDirection::Left), -90.0f);
    EXPECT_EQ(Utils::GetCurrencyNumberString(0), "0");
    EXPECT_EQ(Utils::GetCurrencyNumberString(999), "999");
    EXPECT_EQ(Utils::GetCurrencyNumberString(1000), "1,000");
    EXPECT_EQ(Utils::GetCurrencyNumberString(1234567), "1,234,567");
    EXPECT_EQ(Utils::GetCurrencyNumberString(-45000), "-45,000");
    // INT32_MIN has no positive 32-bit counterpart, so its digits cannot come from negating it in
    // 32 bits.
    EXPECT_EQ(Utils::GetCurrencyNumberString(INT32_MIN), "-2,147,483,648");
}

}  // namespace
}  // namespace Quorvane::BoardTesting
