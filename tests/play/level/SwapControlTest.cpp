// Swaps, taps and their cost, played through the pointer on whole levels.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../board/BoardFixture.h"
#include "LevelScenario.h"
#include "RedMoveBoard.h"
#include "app/headless/PointerGestures.h"
#include "play/level/InputModule.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/Device.h"
#include "play/level/ControlManager.h"

namespace Quorvane::LevelTesting {
namespace {

using BoardTesting::Picture;

// Plays swaps and taps on small boards and checks what each one costs in moves, what it does to
// the goal and where the chips end up. Each test starts a level, waits for play except where early
// touches are the subject, sends the gesture, and lets the board settle before reading chips. The
// rejected swap runs once with the mouse and once with the finger. The boards have no generators,
// so the chips left after a move come from the picture alone.
class SwapControlTest : public LevelScenarioTest {};

struct PointerKind {
    const char* name;
    RuntimePlatform platform;  // a phone reads the finger, a desktop the mouse
};

class RejectedSwapTest : public SwapControlTest, public ::testing::WithParamInterface<PointerKind> {
protected:
    // The platform is saved and switched before the base set-up and put back after the base
    // tear-down, so the whole level lives under one kind of pointer.
    void SetUp() override {
        saved_ = Device().platform;
        Device().platform = GetParam().platform;
        SwapControlTest::SetUp();
    }
    void TearDown() override {
        SwapControlTest::TearDown();
        Device().platform = saved_;
    }

private:
    RuntimePlatform saved_ = RuntimePlatform::LinuxPlayer;
};

TEST_P(RejectedSwapTest, ARejectedSwapCostsNoMoveAndPlaysMoveThenMiss) {
    StartLevel(Picture(kRedMoveBoard), "BA.C1:9", 20);
    WaitForPlay();
    // Taken once play has begun, so sounds of the start sequence are left out of the count.
    const int64_t start = Time::frameCount();
    Swap({0, 2}, {1, 2});
    ASSERT_TRUE(SettleBoard());

    std::vector<PlayedEffect> swapSounds;
    for (const PlayedEffect& e : effects)
        if (e.frame >= start && e.name.rfind("pt_sfx_ingame_block_", 0) == 0) swapSounds.push_back(e);
    ASSERT_EQ(swapSounds.size(), 2u);
    EXPECT_EQ(swapSounds[0].name, "pt_sfx_ingame_block_move");
    EXPECT_EQ(swapSounds[1].name, "pt_sfx_ingame_block_miss");
    // The way back starts once the way there (0.2 s) is over.
    const int64_t apart = swapSounds[1].frame - swapSounds[0].frame;
    // At 60 frames a second 0.2 s is 12 frames; the upper bound leaves room for one more.
    EXPECT_GE(apart, 12);
    EXPECT_LE(apart, 13);

    EXPECT_EQ(level().MoveCount(), 20);
    EXPECT_EQ(TypeAt(0, 2), BoardIngredient::GreenChip);
    EXPECT_EQ(TypeAt(1, 2), BoardIngredient::CyanChip);
    for (const BoardPosition at : {BoardPosition{0, 2}, BoardPosition{1, 2}}) {
        const Cell* cell = board().GetCell(at);
        EXPECT_FALSE(cell->isSwapping);
        EXPECT_TRUE(cell->isGravity);
        // Exact equality: a chip left even slightly off its cell by the way back fails here.
        EXPECT_EQ(cell->GetChip()->gameObject()->position(), cell->gameObject()->position());
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(Pointers, RejectedSwapTest,
                         ::testing::Values(PointerKind{"Mouse", RuntimePlatform::LinuxPlayer},
                                           PointerKind{"Finger", RuntimePlatform::Android}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwapControlTest, AnAcceptedSwapCostsOneMoveAndCountsTheGoal) {
    StartLevel(Picture(kRedMoveBoard), "BA.C1:9", 20);
    WaitForPlay();
    Swap({2, 0}, {3, 0});
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(level().MoveCount(), 19);
    // Three reds leave the goal at 9 - 3 = 6. The yellow that started on (2, 0) stays at (3, 0),
    // outside the match.
    EXPECT_EQ(level().FindClearCondition(BoardIngredient::RedChip)->conditionCount, 6);
    EXPECT_EQ(TypeAt(3, 0), BoardIngredient::YellowChip);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// A finger on a desktop's touch screen, or in a phone's browser (which the game does not take for
// a phone), plays the board as the mouse does.
TEST_F(SwapControlTest, AFingerOnADesktopSwapsAsTheMouseDoes) {
    ASSERT_FALSE(InputModule::IsMobilePlatform());
    StartLevel(Picture(kRedMoveBoard), "BA.C1:9", 20);
    WaitForPlay();
    const std::optional<Vec2> from = App::CellScreenPosition({2, 0}), to = App::CellScreenPosition({3, 0});
    ASSERT_TRUE(from && to);
    backend().Inject({PointerEvent::Kind::Down, *from, true, 3});
    Step();
    backend().Inject({PointerEvent::Kind::Move, *to, true, 3});
    Step();
    backend().Inject({PointerEvent::Kind::Up, *to, true, 3});
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(level().MoveCount(), 19);
    EXPECT_EQ(TypeAt(3, 0), BoardIngredient::YellowChip);
}

TEST_F(SwapControlTest, ABombDraggedOntoAnEmptyCellFiresFromThatCell) {
    // (1, 0) is empty and stays so: holes above it and beside its upper neighbours.
    StartLevel(Picture({
                   "...gcry",
                   "...ccrc",
                   "H_rygcb",
               }),
               "BA.C1:5", 20);
    WaitForPlay();
    // Gravity has already run during the wait, so this confirms that no chip slid into the target
    // cell before the drag.
    ASSERT_EQ(TypeAt(1, 0), BoardIngredient::None);
    const int64_t start = Time::frameCount();
    Swap({0, 0}, {1, 0});
    ASSERT_TRUE(SettleBoard());

    EXPECT_EQ(level().MoveCount(), 19);
    const std::vector<std::string> sounds = EffectsSince(start);
    // Vertical bombs play this sound too, so it proves that the bomb fired; the cells below show
    // which way it swept.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "pt_sfx_ingame_block_4x1_use"), sounds.end());
    // The row is swept from (1, 0): the bomb is gone, nothing can fall into the first two cells,
    // and the red at (2, 0) was collected (a chip from (3, 1) slides into its place).
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::None);
    EXPECT_EQ(TypeAt(1, 0), BoardIngredient::None);
    // Row 0 holds one red, so the sweep takes the goal from 5 to 4 at least.
    EXPECT_LE(level().FindClearCondition(BoardIngredient::RedChip)->conditionCount, 4);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(SwapControlTest, TappingAFireworkTwiceFiresItAndCostsAMoveWhileAColourChipStaysSelected) {
    StartLevel(Picture({
                   "gcyb",
                   "cybg",
                   "Hryr",
               }),
               "BA.C1:9", 20);
    WaitForPlay();
    ControlManager* control = ControlManager::Existing();
    ASSERT_NE(control, nullptr);

    ASSERT_TRUE(App::PlayTap(backend(), {2, 1}));
    ASSERT_TRUE(App::PlayTap(backend(), {2, 1}));
    // The second tap neither fires nor deselects a colour chip: its cell stays the pressed one,
    // the selector stays visible and no move is spent.
    EXPECT_EQ(control->pressed1stCell.Get(), board().GetCell(2, 1));
    EXPECT_TRUE(board().chipSelector->activeSelf());
    EXPECT_EQ(level().MoveCount(), 20);

    // A tap on nothing clears the selection; then the bomb, twice.
    App::PlayTapAt(backend(), Vec2{5, 5});
    EXPECT_FALSE(control->pressed1stCell);
    EXPECT_FALSE(board().chipSelector->activeSelf());
    ASSERT_TRUE(App::PlayTap(backend(), {0, 0}));
    ASSERT_TRUE(App::PlayTap(backend(), {0, 0}));
    // Read before settling: the move is charged by the time the second tap has been played, not
    // when the sweep ends.
    EXPECT_EQ(level().MoveCount(), 19);
    ASSERT_TRUE(SettleBoard());
    // The chips above can fall into this cell after the sweep, so the check is that the bomb is
    // gone, not that the cell is empty.
    EXPECT_NE(TypeAt(0, 0), BoardIngredient::HorizontalBomb);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(SwapControlTest, TouchesBeforeTheStartSequenceEndsAreIgnored) {
    StartLevel(Picture(kRedMoveBoard), "BA.C1:9", 20);
    Step(60);  // the start slide is still up
    // If play had already begun, the swap below would be a valid move and the test would prove
    // nothing.
    ASSERT_FALSE(manager().isRunning);
    App::PlaySwap(backend(), {2, 0}, {3, 0});
    WaitForPlay();
    // This swap would cost a move and collect three reds during play. An untouched count of 20 and
    // the yellow still on (2, 0) show that it was neither carried out at once nor kept until the
    // level started.
    EXPECT_EQ(level().MoveCount(), 20);
    EXPECT_EQ(TypeAt(2, 0), BoardIngredient::YellowChip);
}

}  // namespace
}  // namespace Quorvane::LevelTesting
