// The fireworks: line sweeps by frame, chains, the round bomb, the diamond patterns, the guard of
// the cell's bursting status, and firing again after the chip has gone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SpecialChipFixture.h"
#include "board/Board.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "play/chips/Firecracker.h"
#include "play/chips/ToyBall.h"

namespace Quorvane::BoardTesting {
namespace {

using FireworkTest = SpecialChipTest;
using I = BoardIngredient;

constexpr int kPassFrames = 3;  // 0.04 s ends on the third frame of 1/60 s

std::vector<std::string> Rows(int columns, int rows) {
    return std::vector<std::string>(static_cast<size_t>(rows),
                                    std::string(static_cast<size_t>(columns), '?'));
}

bool HasChild(Cell* cell, const char* name) {
    return cell && cell->gameObject()->Find(name) != nullptr;
}

Firecracker* FireworkAt(BoardTest& test, int x, int y) {
    return dynamic_cast<Firecracker*>(test.ChipAt(x, y));
}

TEST_F(FireworkTest, AHorizontalBombSweepsItsRowOnePassEveryFourHundredthsOfASecond) {
    // A hole on the left is skipped; the row above is untouched.
    Load(Picture({"cycycycycycy", "r.bHrgbrgbrg"}));
    auto* bomb = dynamic_cast<HorizontalBomb*>(ChipAt(3, 0));
    ASSERT_NE(bomb, nullptr);
    bomb->BurstSpecialChip();
    EXPECT_EQ(Count("pt_sfx_ingame_block_4x1_use"), 1);
    EXPECT_TRUE(HasChild(CellAt(3, 0), "eff_4x1"));
    EXPECT_EQ(ChipAt(3, 0), nullptr);  // the sweep's first burst took the bomb itself
    // The row always takes width - 1 = 11 passes, long after both sides have left the board.
    for (int frame = 0; frame <= 11 * kPassFrames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const int passes = std::min(11, frame / kPassFrames + 1);
        for (int x = 0; x < 12; ++x) {
            if (x == 3 || x == 1) continue;
            EXPECT_EQ(Burst(x, 0), std::abs(x - 3) <= passes) << "x " << x;
        }
        EXPECT_EQ(CellAt(3, 0)->IsAlreadyBursting(), frame < 11 * kPassFrames);
        Step();
    }
    for (int x = 0; x < 12; ++x) EXPECT_FALSE(Burst(x, 1));
    EXPECT_TRUE(HasChild(CellAt(3, 0), "eff_4x1"));  // shown for 1 s after the sweep
    Step(60);
    EXPECT_FALSE(HasChild(CellAt(3, 0), "eff_4x1"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(FireworkTest, ASweepPassLastsFourHundredthsOfASecondOfGameTimeNotThreeFrames) {
    // At 1/60 s a frame, any pass from a thirtieth to a twentieth of a second ends on the third
    // frame. Slowed to 0.6, every frame is a hundredth of game time: a pass ends on the fourth.
    Time::SetTimeScale(0.6f);
    constexpr int kHundredthsPerPass = 4;
    Load(Picture({"rgbrgbrgbrgb"}));
    PutChip(5, 0, I::HorizontalBomb);
    FireworkAt(*this, 5, 0)->BurstSpecialChip();
    for (int frame = 0; frame <= 11 * kHundredthsPerPass; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const int reach = std::min(11, frame / kHundredthsPerPass + 1);
        for (int x = 0; x < 12; ++x) EXPECT_EQ(Burst(x, 0), std::abs(x - 5) <= reach) << "x " << x;
        EXPECT_EQ(CellAt(5, 0)->IsAlreadyBursting(), frame < 11 * kHundredthsPerPass);
        Step();
    }
}

TEST_F(FireworkTest, AVerticalBombInTheBottomRowStillTakesEightPasses) {
    Load(Picture({"r", "g", "r", "g", "r", "g", "r", "g", "r"}));
    PutChip(0, 0, I::VerticalBomb);
    FireworkAt(*this, 0, 0)->BurstSpecialChip();
    EXPECT_TRUE(HasChild(CellAt(0, 0), "eff_1x4"));
    Step(7 * kPassFrames);
    EXPECT_TRUE(Burst(0, 8));
    EXPECT_TRUE(CellAt(0, 0)->IsAlreadyBursting());
    Step(kPassFrames - 1);
    EXPECT_TRUE(CellAt(0, 0)->IsAlreadyBursting());
    Step(1);
    EXPECT_FALSE(CellAt(0, 0)->IsAlreadyBursting());
}

TEST_F(FireworkTest, TwoVerticalBombsInAColumnChain) {
    Load(Picture({"r", "g", "r", "g", "r", "g", "r", "g", "r"}));
    PutChip(0, 1, I::VerticalBomb);
    PutChip(0, 5, I::VerticalBomb);
    FireworkAt(*this, 0, 1)->BurstSpecialChip();
    // The first sweep reaches the second bomb on its fourth pass.
    Step(3 * kPassFrames - 1);
    ASSERT_NE(FireworkAt(*this, 0, 5), nullptr);
    EXPECT_FALSE(CellAt(0, 5)->IsAlreadyBursting());
    EXPECT_FALSE(Burst(0, 6));
    Step(1);
    // The second sweeps from its own cell at once: a pass ahead of the first.
    EXPECT_EQ(ChipAt(0, 5), nullptr);
    EXPECT_TRUE(CellAt(0, 5)->IsAlreadyBursting());
    EXPECT_TRUE(Burst(0, 6));
    EXPECT_FALSE(Burst(0, 7));
    EXPECT_EQ(Count("pt_sfx_ingame_block_4x1_use"), 2);
    Step(kPassFrames);
    EXPECT_TRUE(Burst(0, 7));
    // Each clears its cell after its own eight passes.
    Step(8 * kPassFrames - 3 * kPassFrames - kPassFrames);
    EXPECT_FALSE(CellAt(0, 1)->IsAlreadyBursting());
    EXPECT_TRUE(CellAt(0, 5)->IsAlreadyBursting());
    Step(3 * kPassFrames);
    EXPECT_FALSE(CellAt(0, 5)->IsAlreadyBursting());
}

TEST_F(FireworkTest, AFireworkReachedWhileItsCellIsBurstingIsRemovedWithoutFiring) {
    for (I type : {I::HorizontalBomb, I::VerticalBomb, I::RoundBomb, I::SpecialChip4, I::SpecialChip5,
                   I::SpecialChip6}) {
        SCOPED_TRACE(std::string(ToString(type)));
        handler().RemoveBoard();
        level.ClearDatas();
        effects.clear();
        Load(Picture(Rows(5, 5)));
        PutChip(2, 2, type);
        ASSERT_NE(FireworkAt(*this, 2, 2), nullptr);
        CellAt(2, 2)->SetStatusOfBursting(true);
        handler().BurstCell(2, 2, false, Side::Null, true);
        EXPECT_EQ(ChipAt(2, 2), nullptr);
        for (Side side : allSides) EXPECT_FALSE(Burst(2 + SideOffsetX(side), 2 + SideOffsetY(side)));
        Step(kPassFrames * 2);
        EXPECT_FALSE(Burst(2, 0));
        EXPECT_EQ(Count("pt_sfx_ingame_block_4x1_use") + Count("pt_sfx_ingame_block_3x3_use"), 0);
        EXPECT_TRUE(powerUpPoints.empty());
    }
}

TEST_F(FireworkTest, ARoundBombBurstsTheSquareAroundItAndRollsAToyBallAwayFromIt) {
    Load(Picture(Rows(6, 5)));
    PutChip(2, 2, I::RoundBomb);
    PutChip(3, 2, I::SpecialChip2x2);
    FireworkAt(*this, 2, 2)->BurstSpecialChip();
    EXPECT_EQ(Count("pt_sfx_ingame_block_3x3_use"), 1);
    EXPECT_FALSE(CellAt(2, 2)->IsAlreadyBursting());
    EXPECT_TRUE(HasChild(CellAt(2, 2), "eff_3x3"));
    for (int x = 0; x < 6; ++x) {
        for (int y = 0; y < 5; ++y) {
            const bool inSquare = std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1;
            EXPECT_EQ(Burst(x, y), inSquare) << x << "," << y;
            EXPECT_EQ(HasChild(CellAt(x, y), "eff_tile_highlight"), inSquare) << x << "," << y;
        }
    }
    // The ball took the burst rolling right: it is on the next cell a step later.
    EXPECT_EQ(ChipAt(3, 2), nullptr);
    Step(5);
    EXPECT_FALSE(Burst(4, 2));
    Step(1);
    EXPECT_TRUE(Burst(4, 2));
    EXPECT_FALSE(Burst(4, 1));
    EXPECT_FALSE(Burst(4, 3));
    Step(21);  // 0.45 s after the burst
    EXPECT_FALSE(HasChild(CellAt(2, 2), "eff_3x3"));
}

struct DiamondCase {
    I type;
    int radius;
    int cells;
    int points;
};

TEST_F(FireworkTest, TheDiamondFireworksBurstEveryCellWithinTheirRadiusSilently) {
    const DiamondCase cases[] = {
        {I::SpecialChip4, 1, 5, 15},
        {I::SpecialChip5, 2, 13, 20},
        {I::SpecialChip6, 3, 25, 30},
    };
    for (const DiamondCase& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.type)));
        handler().RemoveBoard();
        level.ClearDatas();
        effects.clear();
        powerUpPoints.clear();
        Load(Picture(Rows(9, 9)));
        PutChip(4, 4, c.type);
        FireworkAt(*this, 4, 4)->BurstSpecialChip();
        int highlighted = 0;
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                const bool inside = std::abs(x - 4) + std::abs(y - 4) <= c.radius;
                EXPECT_EQ(Burst(x, y), inside) << x << "," << y;
                highlighted += HasChild(CellAt(x, y), "eff_tile_highlight") ? 1 : 0;
            }
        }
        EXPECT_EQ(highlighted, c.cells);
        EXPECT_FALSE(CellAt(4, 4)->IsAlreadyBursting());
        EXPECT_EQ(powerUpPoints, (std::vector<int32_t>{c.points}));
        for (const std::string& sound : effects) EXPECT_EQ(sound, "pt_sfx_ingame_block_break");
    }
}

TEST_F(FireworkTest, ARocketPackInACornerBurstsOnlyItsCellsOnTheBoard) {
    Load(Picture(Rows(9, 9)));
    PutChip(0, 0, I::SpecialChip6);
    FireworkAt(*this, 0, 0)->BurstSpecialChip();
    int highlighted = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) highlighted += HasChild(CellAt(x, y), "eff_tile_highlight") ? 1 : 0;
    EXPECT_EQ(highlighted, 10);
    EXPECT_EQ(powerUpPoints, (std::vector<int32_t>{30}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(FireworkTest, AFireworkFiredAgainAfterItHasGoneActsOnTheCellItLastStoodOn) {
    Load(Picture(Rows(5, 9)));
    // A round bomb whose burst is over fires its whole pattern again around that cell.
    PutChip(2, 2, I::RoundBomb);
    Firecracker* round = FireworkAt(*this, 2, 2);
    round->BurstSpecialChip();
    Step(12);
    EXPECT_EQ(ChipAt(2, 3), nullptr);
    PutChip(2, 3, I::BlueChip);
    PutChip(2, 2, I::BlueChip);
    round->BurstSpecialChip();
    EXPECT_EQ(Count("pt_sfx_ingame_block_3x3_use"), 2);
    EXPECT_TRUE(Burst(2, 3));
    EXPECT_TRUE(ChipAt(2, 2)->isPopping);

    // A line bomb whose sweep is still running takes whatever chip its cell holds now off the board.
    PutChip(4, 0, I::VerticalBomb);
    Firecracker* line = FireworkAt(*this, 4, 0);
    line->BurstSpecialChip();
    Step(kPassFrames);
    PutChip(4, 0, I::GreenChip);
    const int pops = Count("pt_sfx_ingame_block_break");
    line->BurstSpecialChip();
    EXPECT_EQ(ChipAt(4, 0), nullptr);  // removed, not popped
    EXPECT_EQ(Count("pt_sfx_ingame_block_break"), pops);
    EXPECT_EQ(Count("pt_sfx_ingame_block_4x1_use"), 1);
}

}  // namespace
}  // namespace Quorvane::BoardTesting
