// Taking the level down while sweeps, rolls and yarn runs are under way: the routines end with the
// cells and chips they belong to, nothing touches the removed board, and the roll sound stops.
#include <gtest/gtest.h>

#include "SpecialChipFixture.h"
#include "engine/GameObject.h"
#include "play/chips/Firecracker.h"
#include "play/chips/RainbowYarn.h"
#include "play/chips/ToyBall.h"

namespace Quorvane::BoardTesting {
namespace {

using SpecialChipTeardownTest = SpecialChipTest;
using I = BoardIngredient;

// Fires one of each kind that lasts over several frames.
void FireEverything(BoardTest& test) {
    test.PutChip(0, 0, I::HorizontalBomb);
    test.PutChip(5, 5, I::VerticalBomb);
    test.PutChip(2, 3, I::SpecialChip2x2);
    test.PutChip(7, 7, I::RainbowBall);
    dynamic_cast<Firecracker*>(test.ChipAt(0, 0))->BurstSpecialChip();
    dynamic_cast<Firecracker*>(test.ChipAt(5, 5))->BurstSpecialChip();
    dynamic_cast<ToyBall*>(test.ChipAt(2, 3))->BurstSpecialChip(Side::RightTop);
    dynamic_cast<RainbowYarn*>(test.ChipAt(7, 7))->BurstSpecialChip(I::RedChip);
}

TEST_F(SpecialChipTeardownTest, RemovingTheBoardMidSweepRollAndRunIsQuiet) {
    Load(Picture(std::vector<std::string>(9, std::string(9, '?'))));
    FireEverything(*this);
    Step(10);
    handler().RemoveBoard();
    EXPECT_EQ(loops.back(), "stop pt_sfx_ingame_block_2x2_loop");
    Step(120);
    EXPECT_TRUE(errors().empty());
    // A new board in the same scene plays on undisturbed.
    Load(Picture({"rgb"}));
    Step(60);
    EXPECT_EQ(TypeAt(0, 0), I::RedChip);
    EXPECT_FALSE(CellAt(0, 0)->IsAlreadyBursting());
    EXPECT_TRUE(errors().empty());
}

TEST_F(SpecialChipTeardownTest, DestroyingTheWholeLevelMidSweepIsQuiet) {
    Load(Picture(std::vector<std::string>(9, std::string(9, '?'))));
    FireEverything(*this);
    Step(4);
    GameObject::DestroyImmediate(levelRoot.Get());
    Step(120);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace Quorvane::BoardTesting
