// Swaps whose chips are busy or leave the board while the swap carries them: a rainbow yarn that
// is still running is swapped as any yarn is (it holds no cell), and a chip removed in the middle
// of a swap leaves no cell held and is never pulled back, even when its pooled object is already a
// new chip elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "../../board/BoardFixture.h"
#include "LevelScenario.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Quorvane::LevelTesting {
namespace {

using BoardTesting::Picture;
using I = BoardIngredient;

class SwapWhileChipsLeaveTest : public LevelScenarioTest {
protected:
    int CountOf(const std::string& sound, int64_t since) const {
        const std::vector<std::string> names = EffectsSince(since);
        return static_cast<int>(std::count(names.begin(), names.end(), sound));
    }
    bool AnyCellSwapping() {
        for (const Handle<Cell>& handle : board().board.cells)
            if (const Cell* cell = handle.Get(); cell && cell->isSwapping) return true;
        return false;
    }
    // Every chip sits in exactly one cell, knows that cell, is shown and rests on it; every cell
    // is free for gravity and held by no swap.
    void ExpectABoardAtRest() {
        std::set<const Chip*> seen;
        for (const Handle<Cell>& handle : board().board.cells) {
            const Cell* cell = handle.Get();
            if (!cell) continue;
            EXPECT_FALSE(cell->isSwapping) << cell->pos.x << "," << cell->pos.y;
            EXPECT_TRUE(cell->isGravity) << cell->pos.x << "," << cell->pos.y;
            const Chip* chip = cell->GetChip();
            if (!chip) continue;
            EXPECT_TRUE(seen.insert(chip).second)
                << "a chip in two cells, one at " << cell->pos.x << "," << cell->pos.y;
            EXPECT_EQ(chip->CurrentCell(), cell);
            EXPECT_TRUE(chip->gameObject()->activeInHierarchy());
            EXPECT_EQ(chip->gameObject()->position(), cell->gameObject()->position());
        }
    }
};

TEST_F(SwapWhileChipsLeaveTest, ASwapOntoARainbowYarnStillRunningStartsASecondRunAndTheFirstToEndWins) {
    StartLevel(Picture({
                   "gcyb",
                   "cybg",
                   "Wryr",
               }),
               "BA.C1:9", 20);
    WaitForPlay();
    // The yarn swapped with the red at (1, 0) clears both reds in 0.8 s; it now runs on (1, 0).
    const int64_t start = Time::frameCount();
    Swap({0, 0}, {1, 0});
    ASSERT_TRUE(StepUntil([&] { return level().MoveCount() == 19; }, 30));
    const Handle<Chip> yarn = board().GetCell(1, 0)->GetChip();
    ASSERT_TRUE(yarn);
    ASSERT_EQ(yarn->type, I::RainbowBall);
    ASSERT_TRUE(StepUntil([&] { return !AnyCellSwapping(); }, 30));
    // The yarn holds no cell while it runs: the board is still.
    EXPECT_FALSE(yarn->isPopping);
    EXPECT_TRUE(board().IsStableBoard());

    // Mid-run, the yellow above is dragged onto the yarn: the pairing table takes a yarn with a
    // colour chip, so the move is spent and a second run, on yellow, starts from (1, 1).
    Step(6);
    Swap({1, 1}, {1, 0});
    ASSERT_TRUE(StepUntil([&] { return level().MoveCount() == 18; }, 30));
    EXPECT_EQ(board().GetCell(1, 1)->GetChip(), yarn.Get());
    EXPECT_EQ(TypeAt(1, 0), I::YellowChip);
    EXPECT_EQ(CountOf("pt_sfx_ingame_block_5x1_use", start), 2);

    // The red run began first and ends first: both reds pop and the yarn goes with them; the
    // yellow run stops there, its chips never pop.
    ASSERT_TRUE(StepUntil([&] { return !yarn; }, 120));
    EXPECT_EQ(level().FindClearCondition(I::RedChip)->conditionCount, 7);
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(TypeAt(1, 0), I::YellowChip);
    EXPECT_EQ(TypeAt(2, 0), I::YellowChip);
    EXPECT_EQ(level().MoveCount(), 18);
    ExpectABoardAtRest();
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// A chip leaves a cell the swap holds (as a rainbow yarn removes itself when its run ends, or a
// chip merged into a neighbouring match goes) on the way there or on the way back.
struct Leaving {
    const char* name;
    BoardPosition from, to;  // the swap, selected cell first
    bool target;             // the chip that started on `to` leaves, else the selected one
    bool onTheWayBack;       // during the swap back of a swap that makes nothing
    int movesAfter;          // what is left of the swap decides whether a move is spent
};
void PrintTo(const Leaving& param, std::ostream* out) {
    *out << param.name;
}

class AChipLeavingInTheMiddleOfASwap : public SwapWhileChipsLeaveTest,
                                       public ::testing::WithParamInterface<Leaving> {};

TEST_P(AChipLeavingInTheMiddleOfASwap, LeavesNoCellSwappingAndIsNotPulledBack) {
    const Leaving& p = GetParam();
    // (3, 2) stays empty: nothing lies above it. (2, 0) with (3, 0) lines up three reds; (0, 2)
    // with (1, 2) makes nothing.
    StartLevel(Picture({
                   "gcy_",
                   "cybg",
                   "rryr",
               }),
               "BA.C1:9", 20);
    WaitForPlay();
    const Handle<Chip> leaving = board().GetCell(p.target ? p.to : p.from)->GetChip();
    ASSERT_TRUE(leaving);
    const I type = leaving->type;

    const int64_t start = Time::frameCount();
    Swap(p.from, p.to);
    if (p.onTheWayBack) {
        ASSERT_TRUE(StepUntil([&] { return CountOf("pt_sfx_ingame_block_miss", start) == 1; }, 30));
        Step(2);
    }
    Cell* cell = leaving->CurrentCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->isSwapping);
    const Chip* const leavingObject = leaving.Get();  // compared with only
    cell->DestroyChip();
    EXPECT_FALSE(leaving) << "a chip that left the board is still reachable through its handle";

    // The pool hands the same object out again at once, as a new chip on another cell.
    Cell* elsewhere = board().GetCell(3, 2);
    ASSERT_EQ(elsewhere->GetChip(), nullptr);
    Element* made = board().MakeElementOnBoard(type, elsewhere);
    ASSERT_EQ(made, leavingObject) << "the pool did not hand the same object out again";
    const Vec3 madeAt = made->gameObject()->position();
    Step(2);
    EXPECT_EQ(elsewhere->GetChip(), made);
    EXPECT_EQ(made->gameObject()->position(), madeAt) << "the swap moved the new chip";

    ASSERT_TRUE(SettleBoard()) << "the board never came to rest";
    ExpectABoardAtRest();
    EXPECT_EQ(level().MoveCount(), p.movesAfter);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(SwapWhileChipsLeaveTest, AChipLeavingInTheMiddleOfASwap,
                         ::testing::Values(
                             // The yellow arrives alone and makes nothing: it goes back.
                             Leaving{"TheTargetOnTheWayThere", {2, 0}, {3, 0}, true, false, 20},
                             // The red arrives alone and still lines up three reds: the swap is taken.
                             Leaving{"TheSelectedOnTheWayThere", {2, 0}, {3, 0}, false, false, 19},
                             Leaving{"TheTargetOnTheWayBack", {0, 2}, {1, 2}, true, true, 20},
                             Leaving{"TheSelectedOnTheWayBack", {0, 2}, {1, 2}, false, true, 20}),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return info.param.name; });

}  // namespace
}  // namespace Quorvane::LevelTesting
