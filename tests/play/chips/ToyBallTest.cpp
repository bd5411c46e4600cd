// The toy ball's roll by frame: one cell every 0.1 s, the bounce off another ball, diagonal rolls,
// the end at the edge, the cells it holds, and rolling again from its start cell.
#include <gtest/gtest.h>

#include "SpecialChipFixture.h"
#include "engine/GameObject.h"
#include "play/chips/Firecracker.h"
#include "play/chips/ToyBall.h"

namespace Quorvane::BoardTesting {
namespace {

using ToyBallTest = SpecialChipTest;
using I = BoardIngredient;

constexpr int kStepFrames = 6;  // 0.1 s
constexpr int kEndFrames = 18;  // 0.3 s
constexpr const char* kStart = "pt_sfx_ingame_block_2x2_start";
constexpr const char* kEnd = "pt_sfx_ingame_block_2x2_end";

ToyBall* BallAt(BoardTest& test, int x, int y) {
    return dynamic_cast<ToyBall*>(test.ChipAt(x, y));
}

GameObject* Child(Cell* cell, const char* name) {
    return cell ? cell->gameObject()->Find(name) : nullptr;
}

TEST_F(ToyBallTest, ItRollsOneCellEveryTenthOfASecondAndBouncesOffAnotherToyBall) {
    Load(Picture({"cycycycy", "TgTrgbrg"}));
    BallAt(*this, 0, 0)->BurstSpecialChip(Side::Right);
    // Its own cell bursts first: that burst reaches the ball once more, which starts nothing.
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    EXPECT_EQ(Count(kStart), 2);
    EXPECT_EQ(loops, (std::vector<std::string>{"start pt_sfx_ingame_block_2x2_loop"}));
    EXPECT_TRUE(CellAt(0, 0)->isRolling);
    EXPECT_FALSE(CellAt(0, 0)->isGravity);
    ASSERT_NE(Child(CellAt(0, 0), "eff_roll_the_toy_ball"), nullptr);
    EXPECT_FLOAT_EQ(Child(CellAt(0, 0), "eff_roll_the_toy_ball")->localScale().x, 1.0f);
    EXPECT_FALSE(handler().IsStableBoard());

    Step(kStepFrames - 1);
    EXPECT_FALSE(Burst(1, 0));
    Step(1);
    // On the next cell; the cell behind is released. The second ball is set rolling right.
    EXPECT_TRUE(Burst(1, 0));
    EXPECT_TRUE(CellAt(1, 0)->isRolling);
    EXPECT_FALSE(CellAt(0, 0)->isRolling);
    EXPECT_TRUE(CellAt(0, 0)->isGravity);
    EXPECT_EQ(ChipAt(2, 0), nullptr);
    EXPECT_TRUE(CellAt(2, 0)->isRolling);
    EXPECT_EQ(Count(kStart), 4);
    EXPECT_FALSE(Burst(3, 0));

    // This ball comes back left through the cell it started from and bursts it again.
    PutChip(0, 0, I::BlueChip);
    Step(kStepFrames);
    EXPECT_TRUE(Burst(0, 0));
    EXPECT_TRUE(Burst(3, 0));  // the other ball rolls on
    EXPECT_FALSE(Burst(4, 0));
    // Off the board beyond it: the roll ends a step later there.
    EXPECT_EQ(Count(kEnd), 0);
    Step(kStepFrames);
    EXPECT_EQ(Count(kEnd), 1);
    EXPECT_EQ(Child(CellAt(0, 0), "eff_roll_the_toy_ball"), nullptr);
    EXPECT_NE(Child(CellAt(0, 0), "eff_2x2"), nullptr);
    // The last cell is held a moment longer under the end effect.
    Step(kEndFrames - 1);
    EXPECT_TRUE(CellAt(0, 0)->isRolling);
    EXPECT_TRUE(powerUpPoints.empty());
    Step(1);
    EXPECT_FALSE(CellAt(0, 0)->isRolling);
    EXPECT_TRUE(CellAt(0, 0)->isGravity);
    EXPECT_EQ(powerUpPoints, (std::vector<int32_t>{10}));

    // The other ball leaves the board on the right; then everything is still.
    EXPECT_TRUE(StepUntil([&] { return handler().IsStableBoard(); }, 120));
    for (int x = 0; x < 8; ++x) EXPECT_TRUE(Burst(x, 0)) << x;
    for (int x = 0; x < 8; ++x) EXPECT_FALSE(Burst(x, 1)) << x;
    EXPECT_EQ(Count(kEnd), 2);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ToyBallTest, ADiagonalRollFacesLeftAndBurstsOnlyTheDiagonal) {
    Load(Picture({"rgbT", "gbrg", "brgb", "rgbr"}));
    BallAt(*this, 3, 3)->BurstSpecialChip(Side::LeftBottom);
    GameObject* effect = Child(CellAt(3, 3), "eff_roll_the_toy_ball");
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->localScale().x, -1.0f);
    const Vec3 from = CellAt(3, 3)->gameObject()->position();
    const Vec3 to = CellAt(2, 2)->gameObject()->position();
    Step(3);
    // The effect glides towards the next cell.
    EXPECT_LT(effect->position().x, from.x);
    EXPECT_GT(effect->position().x, to.x);
    EXPECT_LT(effect->position().y, from.y);
    Step(kStepFrames * 4 - 3);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_EQ(Burst(x, y), x == y) << x << "," << y;
    EXPECT_NE(Child(CellAt(0, 0), "eff_2x2"), nullptr);
    EXPECT_EQ(Count(kEnd), 1);
}

TEST_F(ToyBallTest, ABallAtTheEdgeOfItsDirectionBurstsOnlyItsOwnCell) {
    Load(Picture({"Tgr"}));
    BallAt(*this, 0, 0)->BurstSpecialChip(Side::Left);
    Step(kStepFrames - 1);
    EXPECT_EQ(Count(kEnd), 0);
    Step(1);
    EXPECT_EQ(Count(kEnd), 1);
    EXPECT_NE(Child(CellAt(0, 0), "eff_2x2"), nullptr);
    EXPECT_EQ(loops.back(), "stop pt_sfx_ingame_block_2x2_loop");
    Step(kEndFrames);
    EXPECT_FALSE(Burst(1, 0));
    EXPECT_TRUE(handler().IsStableBoard());
}

TEST_F(ToyBallTest, ABallReachedByALineSweepRollsOnInTheSweepsDirection) {
    Load(Picture({"r", "g", "r", "g", "r", "g", "r", "g", "r"}));
    PutChip(0, 0, I::VerticalBomb);
    PutChip(0, 2, I::SpecialChip2x2);
    dynamic_cast<Firecracker*>(ChipAt(0, 0))->BurstSpecialChip();
    Step(3);  // the sweep's second pass reaches the ball
    EXPECT_EQ(ChipAt(0, 2), nullptr);
    EXPECT_TRUE(CellAt(0, 2)->isRolling);
    Step(kStepFrames);
    EXPECT_TRUE(CellAt(0, 3)->isRolling);
    EXPECT_FALSE(CellAt(0, 1)->isRolling);
}

TEST_F(ToyBallTest, FiredAgainItRollsAnewFromItsStartCellUnlessThatCellIsStillBursting) {
    Load(Picture({"Tgrgbr"}));
    ToyBall* ball = BallAt(*this, 0, 0);
    ball->BurstSpecialChip(Side::Right);
    Step(kStepFrames * 2);
    PutChip(0, 0, I::BlueChip);
    CellAt(0, 0)->SetStatusOfBursting(true);
    ball->BurstSpecialChip(Side::Right);
    EXPECT_FALSE(Burst(0, 0));
    CellAt(0, 0)->SetStatusOfBursting(false);
    ball->BurstSpecialChip(Side::Right);
    EXPECT_TRUE(Burst(0, 0));
    EXPECT_TRUE(CellAt(0, 0)->isRolling);
    EXPECT_NE(ChipAt(0, 0), nullptr);  // a chip that is not the ball pops; it is not taken away
}

TEST_F(ToyBallTest, TheFinaleRollsABallInAStraightDirection) {
    // Whatever the draw, the ball leaves along a row or a column of its 3 x 3 board.
    Load(Picture({"rgb", "gTg", "bgr"}));
    BallAt(*this, 1, 1)->BurstSpecialChip();
    Step(kStepFrames);
    int corners = 0;
    int edges = 0;
    for (Side side : allSides) {
        const bool rolled = CellAt(1 + SideOffsetX(side), 1 + SideOffsetY(side))->isRolling;
        (SideOffsetX(side) != 0 && SideOffsetY(side) != 0 ? corners : edges) += rolled ? 1 : 0;
    }
    EXPECT_EQ(corners, 0);
    EXPECT_EQ(edges, 1);
}

}  // namespace
}  // namespace Quorvane::BoardTesting
