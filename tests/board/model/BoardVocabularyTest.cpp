// Ingredients, positions, sides and drop directions: the numbers and tables the whole board and
// the stored goals depend on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/model/BoardIngredient.h"
#include "board/model/BoardPosition.h"
#include "board/model/DropDirection.h"
#include "board/model/Side.h"

namespace Quorvane {
namespace {

// Pins the lookup tables that the board is built on: ingredient numbers with their names and goal
// codes, cell coordinates, sides and drop directions. The tests call free functions on literal
// values and build no board, so they share no state and can run in any order. Where one function
// undoes another, such as side to offset and offset to side, the pair is checked as a round trip.
// Numbers outside an enum are cast in as well, to hold the fallback that a lookup gives: Unknown,
// Null, a zero vector or a zero angle.
TEST(BoardIngredientTest, EveryIngredientKeepsItsStoredNumberAndName) {
    struct Row {
        int value;
        const char* name;
        const char* goalCode;
    };
    // An empty goalCode marks an ingredient that no goal code leads to.
    const Row rows[] = {
        {0, "None", "O"},
        {1, "Cell", "TA"},
        {2, "BringDownGoal", "TA.C1"},
        {3, "Conveyor", ""},
        {4, "RotatingCell", ""},
        {5, "MovingCell", ""},
        {6, "Biscuit", "MA"},
        {7, "GrassTile", "YA"},
        {8, "RedChip", "BA.C1"},
        {9, "YellowChip", "BA.C2"},
        {10, "GreenChip", "BA.C3"},
        {11, "CyanChip", "BA.C4"},
        {12, "BlueChip", "BA.C5"},
        {13, "PurpleChip", "BA.C6"},
        {14, "RainbowBall", ""},
        {15, "SpecialChip2x2", "BB"},
        // As goal codes BC, BD, BE name the firework chips; as board tokens they place bombs.
        {16, "SpecialChip4", "BC"},
        {17, "SpecialChip5", "BD"},
        {18, "SpecialChip6", "BE"},
        {19, "ToyMouse", "BF"},
        {20, "Box", "BG"},
        {21, "SpringJail", "LA"},
        {22, "HorizontalBomb", ""},
        {23, "VerticalBomb", ""},
        {24, "RoundBomb", ""},
    };
    // An ingredient that raises the count fails here until it has a row of its own, and ASSERT
    // ends the test before the rows are compared.
    ASSERT_EQ(std::size(rows), static_cast<size_t>(kBoardIngredientCount));
    for (const Row& row : rows) {
        const auto ingredient = static_cast<BoardIngredient>(row.value);
        EXPECT_EQ(ToString(ingredient), row.name) << row.value;
        EXPECT_EQ(GoalCodeOf(ingredient), row.goalCode) << row.name;
        // Several ingredients share the empty code, so it cannot lead back to one of them; the
        // test of the first character skips those rows.
        if (*row.goalCode) {
            EXPECT_EQ(GetBoardIngredient(row.goalCode), ingredient) << row.goalCode;
        }
    }
    // 25 is one past the last row and -1 is below the first, so both ends of the range are held.
    EXPECT_EQ(ToString(static_cast<BoardIngredient>(25)), "Unknown");
    EXPECT_EQ(ToString(static_cast<BoardIngredient>(-1)), "Unknown");
}

TEST(BoardIngredientTest, AnUnknownOrEmptyGoalCodeIsNone) {
    // A code must match whole and in its case: BA fails although BA.C1 exists, and so do ba.c1 and
    // BA.C1 with a space after it.
    for (const char* code : {"", "ZZ", "BA", "BA.C7", "ba.c1", "BA.C1 ", "BH"}) {
        EXPECT_EQ(GetBoardIngredient(code), BoardIngredient::None) << code;
        EXPECT_FALSE(FindBoardIngredientByGoalCode(code).has_value()) << code;
    }
    // O is the real code of None. GetBoardIngredient answers None for it and for an unknown code
    // alike; only the optional returned here tells the two apart.
    EXPECT_EQ(FindBoardIngredientByGoalCode("O"), BoardIngredient::None);
}

TEST(BoardIngredientTest, ColourChipsAreEightToThirteenWithColourNumbersOneToSix) {
    for (int v = 0; v < kBoardIngredientCount; ++v) {
        EXPECT_EQ(IsColorChip(static_cast<BoardIngredient>(v)), v >= 8 && v <= 13) << v;
    }
    EXPECT_EQ(ColorChipOfNumber(1), BoardIngredient::RedChip);
    EXPECT_EQ(ColorChipOfNumber(6), BoardIngredient::PurpleChip);
    // The index counts from 0 while the colour number counts from 1, so green, the third colour,
    // has index 2.
    EXPECT_EQ(ColorIndexOf(BoardIngredient::GreenChip), 2);
}

TEST(BoardPositionTest, DocumentRowsCountFromTheTopAndBoardRowsFromTheBottom) {
    // The flip is 8 - r over nine rows: 3 becomes 5, and the middle row 4 stays itself. Applying
    // it twice gives the row back, so one function serves both ways.
    EXPECT_EQ(ChangeCoordinateSystem(0), 8);
    EXPECT_EQ(ChangeCoordinateSystem(8), 0);
    EXPECT_EQ(ChangeCoordinateSystem(3), 5);
    for (int r = 0; r < BoardSize::height; ++r)
        EXPECT_EQ(ChangeCoordinateSystem(ChangeCoordinateSystem(r)), r);
}

TEST(BoardPositionTest, NeighbourTestsCoverStraightAndDiagonalSteps) {
    constexpr BoardPosition c{4, 4};
    // These checks run while compiling: a wrong answer stops the build, and the functions must
    // stay constexpr.
    static_assert(IsAdjoiningCellOnStraight(c, {5, 4}));
    static_assert(!IsAdjoiningCellOnStraight(c, {5, 5}));
    static_assert(IsAdjoiningCellOnAllAround(c, {5, 5}));
    static_assert(IsAdjoiningCellOnAllAround(c, {4, 3}));
    // A cell does not count as its own neighbour.
    static_assert(!IsAdjoiningCellOnAllAround(c, {4, 4}));
    static_assert(!IsAdjoiningCellOnAllAround(c, {6, 4}));
    static_assert(IsTheSameCell(c, {4, 4}));
    static_assert(!IsAvailableBoardPos(BoardPosition::Invalid()));
    static_assert(!IsAvailableBoardPos({3, -1}));
    static_assert(IsAvailableBoardPos({0, 0}));
    // 3 * {1, -1} is {3, -3}, and adding {1, 2} gives {4, -1}. The sum is not clamped to the
    // board, so a result needs its own range check.
    static_assert(BoardPosition{1, 2} + 3 * BoardPosition{1, -1} == BoardPosition{4, -1});
    // The key here is 23. With nine rows to a column, two cells inside the board cannot share a
    // key.
    static_assert(CellKeyOf({2, 5}) == 2 * 9 + 5);
    // The board area is twelve columns by nine rows: x = 12 and y = 9 are the first values
    // outside, and {11, 8} is the last corner inside.
    EXPECT_FALSE(IsInsideBoard({12, 0}));
    EXPECT_FALSE(IsInsideBoard({0, 9}));
    EXPECT_FALSE(IsInsideBoard({-1, 3}));
    EXPECT_TRUE(IsInsideBoard({11, 8}));
}

TEST(SideTest, OffsetsAndOppositesFollowTheTable) {
    struct Row {
        Side side;
        int dx, dy;
        Side opposite;
    };
    // The last two rows cast in numbers that must act like Null, with no offset and Null as their
    // opposite.
    const Row rows[] = {
        {Side::Null, 0, 0, Side::Null},
        {Side::Right, 1, 0, Side::Left},
        {Side::Left, -1, 0, Side::Right},
        {Side::Top, 0, 1, Side::Bottom},
        {Side::Bottom, 0, -1, Side::Top},
        {Side::RightTop, 1, 1, Side::LeftBottom},
        {Side::LeftTop, -1, 1, Side::RightBottom},
        {Side::RightBottom, 1, -1, Side::LeftTop},
        {Side::LeftBottom, -1, -1, Side::RightTop},
        {static_cast<Side>(8), 0, 0, Side::Null},
        {static_cast<Side>(-7), 0, 0, Side::Null},
    };
    for (const Row& row : rows) {
        const auto v = static_cast<int>(row.side);
        EXPECT_EQ(SideOffsetX(row.side), row.dx) << v;
        EXPECT_EQ(SideOffsetY(row.side), row.dy) << v;
        EXPECT_EQ(MirrorSide(row.side), row.opposite) << v;
    }
}

TEST(SideTest, DirectionByVectorInvertsTheOffsetsAndRejectsOtherSteps) {
    // allSides leaves Null out, so its pairing with the step (0, 0) is checked separately below.
    for (Side side : allSides) {
        EXPECT_EQ(DirectionByVector(SideOffsetX(side), SideOffsetY(side)), side) << ToString(side);
    }
    EXPECT_EQ(DirectionByVector(0, 0), Side::Null);
    // A longer step is rejected, not shortened: (2, 0) does not become Right.
    EXPECT_EQ(DirectionByVector(2, 0), Side::Null);
    EXPECT_EQ(DirectionByVector(-1, 2), Side::Null);
}

TEST(SideTest, TheWalkingOrdersAreFixed) {
    // Array equality compares place by place, so the same eight sides in another order fail. Code
    // that walks the list meets the straight sides before the diagonal ones.
    const std::array<Side, 8> expectedAll{Side::Right,    Side::Left,        Side::Top,     Side::Bottom,
                                          Side::RightTop, Side::RightBottom, Side::LeftTop, Side::LeftBottom};
    EXPECT_EQ(allSides, expectedAll);
    const std::array<Side, 4> expectedStraight{Side::Right, Side::Left, Side::Top, Side::Bottom};
    EXPECT_EQ(straightSides, expectedStraight);
    EXPECT_EQ(ToString(Side::LeftBottom), "LeftBottom");
    EXPECT_EQ(ToString(Side::Null), "Null");
}

TEST(DropDirectionTest, NeighbourSidesAreTheDownRowTurnedByTheDirection) {
    const auto down = NeighbourSidesOf(DropDirection::Down);
    EXPECT_EQ(down.below, Side::Bottom);
    EXPECT_EQ(down.above, Side::Top);
    EXPECT_EQ(down.left, Side::Left);
    EXPECT_EQ(down.right, Side::Right);
    EXPECT_EQ(down.belowLeft, Side::LeftBottom);
    EXPECT_EQ(down.belowRight, Side::RightBottom);

    // Every row is the Down row turned: the offsets rotate together with "below".
    for (int d = 0; d < 4; ++d) {
        const auto sides = NeighbourSidesOf(static_cast<DropDirection>(d));
        const BoardPosition b = SideOffset(sides.below);
        // For Down, below is (0, -1), so above must be (0, 1), and with left at (-1, 0) belowLeft
        // must be (-1, -1).
        EXPECT_EQ(SideOffset(sides.above), -1 * b) << d;
        EXPECT_EQ(SideOffset(sides.belowLeft), SideOffset(sides.below) + SideOffset(sides.left)) << d;
        EXPECT_EQ(SideOffset(sides.belowRight), SideOffset(sides.below) + SideOffset(sides.right)) << d;
        EXPECT_EQ(SideOffset(sides.left), -1 * SideOffset(sides.right)) << d;
        // The start vector points against the fall.
        const auto start = GetNormalizedStartPositionOfDirection(static_cast<DropDirection>(d));
        EXPECT_EQ(static_cast<int>(start.x), -b.x) << d;
        EXPECT_EQ(static_cast<int>(start.y), -b.y) << d;
    }
    // A quarter turn counter-clockwise takes below from Bottom to Right and left from Left to
    // Bottom, so belowLeft becomes RightBottom.
    const auto right = NeighbourSidesOf(DropDirection::Right);
    EXPECT_EQ(right.below, Side::Right);
    EXPECT_EQ(right.belowLeft, Side::RightBottom);
    EXPECT_EQ(right.belowRight, Side::RightTop);
    // 4 is one past the last direction; it gives Null sides and does not wrap round to Down.
    const auto none = NeighbourSidesOf(static_cast<DropDirection>(4));
    EXPECT_EQ(none.below, Side::Null);
    EXPECT_EQ(none.belowRight, Side::Null);
}

TEST(DropDirectionTest, VectorsAndRotationsOfEachDirection) {
    EXPECT_EQ(GetNormalizedStartPositionOfDirection(DropDirection::Down), (DirectionVector{0, 1}));
    EXPECT_EQ(GetNormalizedStartPositionOfDirection(DropDirection::Right), (DirectionVector{-1, 0}));
    EXPECT_EQ(GetNormalizedStartPositionOfDirection(DropDirection::Up), (DirectionVector{0, -1}));
    EXPECT_EQ(GetNormalizedStartPositionOfDirection(DropDirection::Left), (DirectionVector{1, 0}));
    // End vectors point along the fall, opposite to the start vectors above.
    EXPECT_EQ(GetNormalizedEndPositionOfDirection(DropDirection::Down), (DirectionVector{0, -1}));
    EXPECT_EQ(GetNormalizedEndPositionOfDirection(DropDirection::Left), (DirectionVector{-1, 0}));
    EXPECT_EQ(GetRotationOfDirection(DropDirection::Down), 0.0f);
    EXPECT_EQ(GetRotationOfDirection(DropDirection::Right), 90.0f);
    EXPECT_EQ(GetRotationOfDirection(DropDirection::Up), 180.0f);
    // The angle is compared as a plain number, so 270 would fail here although it is the same
    // turn.
    EXPECT_EQ(GetRotationOfDirection(DropDirection::Left), -90.0f);
    const auto bad = static_cast<DropDirection>(-1);
    EXPECT_EQ(GetNormalizedStartPositionOfDirection(bad), (DirectionVector{0, 0}));
    EXPECT_EQ(GetNormalizedEndPositionOfDirection(bad), (DirectionVector{0, 0}));
    EXPECT_EQ(GetRotationOfDirection(bad), 0.0f);
}

}  // namespace
}  // namespace Quorvane
