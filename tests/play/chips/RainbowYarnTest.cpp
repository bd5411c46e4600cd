// The rainbow yarn by frame: the spins, the targets popping together at the end, the colour drawn
// when a burst reaches it, and a second run started by a second burst.
#include <gtest/gtest.h>

#include <utility>

#include "SpecialChipFixture.h"
#include "board/elements/blocks/Box.h"
#include "engine/GameObject.h"
#include "play/chips/RainbowYarn.h"

namespace Quorvane::BoardTesting {
namespace {

using RainbowYarnTest = SpecialChipTest;
using I = BoardIngredient;

// 0.3 s of spin before the targets, 0.1 s per target, 0.3 s after them.
constexpr int RunFrames(int targets) {
    return 18 + 6 * targets + 18;
}

// Five reds, one blue, a box beside one red.
const std::vector<std::string> kBoard = {"rgyrW", "gXrgy", "rgygr", "yyg_b"};

std::vector<Chip*> ChipsOf(BoardTest& test, I type) {
    std::vector<Chip*> chips;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 4; ++y)
            if (Chip* chip = test.ChipAt(x, y); chip && chip->type == type) chips.push_back(chip);
    return chips;
}

TEST_F(RainbowYarnTest, FiredAgainstRedItPopsEveryRedChipTogetherAfterItsSpins) {
    Load(Picture(kBoard), "20,20,20,20,20,20,0,0", "BA.C1:10-BG:1");
    auto* yarn = dynamic_cast<RainbowYarn*>(ChipAt(4, 3));
    ASSERT_NE(yarn, nullptr);
    const std::vector<Chip*> reds = ChipsOf(*this, I::RedChip);
    ASSERT_EQ(reds.size(), 5u);
    yarn->BurstSpecialChip(I::RedChip);
    EXPECT_EQ(Count("pt_sfx_ingame_block_5x1_use"), 1);
    EXPECT_FALSE(CellAt(4, 3)->IsAlreadyBursting());  // the yarn holds no cell

    // The yarn spins first, then the reds start spinning one by one, in cell order.
    Step(3);
    EXPECT_NE(yarn->Picture()->localRotationY(), 0.0f);
    EXPECT_EQ(reds[0]->Picture()->localRotationY(), 0.0f);
    Step(18);
    EXPECT_NE(reds[0]->Picture()->localRotationY(), 0.0f);
    EXPECT_EQ(reds[1]->Picture()->localRotationY(), 0.0f);

    Step(RunFrames(5) - 21 - 1);
    for (Chip* red : reds) EXPECT_FALSE(red->isPopping);
    EXPECT_EQ(ChipAt(4, 3), yarn);
    EXPECT_EQ(level.FindClearCondition(I::Box)->conditionCount, 1);
    Step(1);
    // All together, at rest; the box beside a red takes the knock; the yarn leaves its cell.
    for (Chip* red : reds) {
        EXPECT_TRUE(red->isPopping);
        EXPECT_EQ(red->Picture()->localRotationY(), 0.0f);
    }
    EXPECT_EQ(level.FindClearCondition(I::RedChip)->conditionCount, 5);
    EXPECT_EQ(level.FindClearCondition(I::Box)->conditionCount, 0);
    EXPECT_EQ(ChipAt(4, 3), nullptr);
    EXPECT_EQ(TypeAt(4, 0), I::BlueChip);
    EXPECT_TRUE(errors().empty());
}

TEST_F(RainbowYarnTest, ReachedByABurstItClearsAColourDrawnWithTheDropWeights) {
    // Only blue can be drawn.
    Load(Picture(kBoard), "0,0,0,0,20,0,0,0");
    handler().BurstCell(4, 3, false, Side::Null, true);
    Step(RunFrames(1) - 1);
    EXPECT_FALSE(ChipAt(4, 0)->isPopping);
    Step(1);
    EXPECT_TRUE(ChipAt(4, 0)->isPopping);
    for (Chip* red : ChipsOf(*this, I::RedChip)) EXPECT_FALSE(red->isPopping);
    EXPECT_EQ(ChipAt(4, 3), nullptr);
}

TEST_F(RainbowYarnTest, ASecondBurstStartsASecondRunAndTheFirstToEndStopsTheOther) {
    Load(Picture(kBoard), "0,0,0,0,20,0,0,0");
    auto* yarn = dynamic_cast<RainbowYarn*>(ChipAt(4, 3));
    const std::vector<Chip*> reds = ChipsOf(*this, I::RedChip);
    yarn->BurstSpecialChip(I::RedChip);  // five reds: the longer run
    Step(1);
    handler().BurstCell(4, 3, false, Side::Null, true);  // one blue: ends first
    EXPECT_EQ(Count("pt_sfx_ingame_block_5x1_use"), 2);
    Step(RunFrames(1));
    EXPECT_TRUE(ChipAt(4, 0)->isPopping);
    EXPECT_EQ(ChipAt(4, 3), nullptr);
    // The red run stopped with the yarn: its chips never pop and are left at rest.
    Step(RunFrames(5));
    for (Chip* red : reds) {
        EXPECT_FALSE(red->isPopping);
        EXPECT_EQ(red->Picture()->localRotationY(), 0.0f);
    }
    // A yarn whose run has ended has gone and does nothing.
    yarn->BurstSpecialChip(I::RedChip);
    yarn->BurstSpecialChip();
    Step(RunFrames(5));
    for (Chip* red : reds) EXPECT_FALSE(red->isPopping);
    EXPECT_EQ(Count("pt_sfx_ingame_block_5x1_use"), 2);
    EXPECT_TRUE(errors().empty());
}

// The level's end waits while a run is under way, and only then: however the run ends, it leaves
// nothing behind that keeps the level waiting, nor anything that a yarn drawn from the pool later
// inherits.
TEST_F(RainbowYarnTest, ALevelWaitsForARunOnlyWhileItIsUnderWay) {
    enum class End { Finished, YarnDestroyed, YarnTakenOff, BoardRemoved };
    const std::pair<End, const char*> cases[] = {
        {End::Finished, "finished"},
        {End::YarnDestroyed, "the yarn destroyed mid-run"},
        {End::YarnTakenOff, "the yarn taken off its cell mid-run"},
        {End::BoardRemoved, "the board removed mid-run"},
    };
    for (const auto& [end, name] : cases) {
        SCOPED_TRACE(name);
        Load(Picture(kBoard));
        EXPECT_FALSE(RainbowYarn::AnyRunning(handler()));
        auto* yarn = dynamic_cast<RainbowYarn*>(ChipAt(4, 3));
        ASSERT_NE(yarn, nullptr);
        yarn->BurstSpecialChip(I::RedChip);
        Step(1);
        handler().BurstCell(4, 3, false, Side::Null, true);  // a second run of the same yarn
        Step(1);
        EXPECT_TRUE(RainbowYarn::AnyRunning(handler()));
        EXPECT_EQ(handler().RunningChips().size(), 2u);
        switch (end) {
            case End::Finished: Step(RunFrames(5)); break;
            case End::YarnDestroyed: GameObject::DestroyImmediate(yarn->gameObject()); break;
            case End::YarnTakenOff: CellAt(4, 3)->DestroyChip(); break;
            case End::BoardRemoved: handler().RemoveBoard(); break;
        }
        Step(1);
        EXPECT_FALSE(RainbowYarn::AnyRunning(handler()));
        EXPECT_TRUE(handler().RunningChips().empty());

        // A new yarn on a new board, likely the same pooled object, waits for nothing until it runs.
        handler().RemoveBoard();
        Load(Picture(kBoard));
        EXPECT_FALSE(RainbowYarn::AnyRunning(handler()));
        EXPECT_TRUE(handler().RunningChips().empty());
        EXPECT_TRUE(errors().empty());
    }
}

}  // namespace
}  // namespace Quorvane::BoardTesting
