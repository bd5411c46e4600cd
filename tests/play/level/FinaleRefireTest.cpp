// The finale fires a list of special chips taken before any of them fires. A chip an earlier one
// set off fires again in its turn from the cell it last stood on, even when the pool has meanwhile
// handed its object out as a new chip elsewhere: the new chip is not fired in its place.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../board/BoardFixture.h"
#include "LevelScenario.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/SpecialChip.h"
#include "engine/GameObject.h"

namespace Quorvane::LevelTesting {
namespace {

using BoardTesting::Picture;
using I = BoardIngredient;

class FinaleRefireTest : public LevelScenarioTest {
protected:
    int Count(const std::string& sound) const {
        return static_cast<int>(std::count_if(effects.begin(), effects.end(),
                                              [&](const PlayedEffect& e) { return e.name == sound; }));
    }
    // Puts a special chip in place of the chip on (x, y).
    Handle<SpecialChip> Put(int x, int y, I type) {
        Cell* cell = board().GetCell(x, y);
        cell->DestroyChip();
        return dynamic_cast<SpecialChip*>(board().MakeElementOnBoard(type, cell));
    }
};

TEST_F(FinaleRefireTest, AChipSetOffEarlierFiresAgainFromItsCellAndNotThroughItsReusedObject) {
    // The red at (3, 3) swapped right lines up three reds in column 4: the goal is complete and
    // the finale starts with no move left to convert.
    StartLevel(Picture({
                   "gbcgg",
                   "cgbry",
                   "bcgbr",
                   "gbcgr",
                   "cgbcc",
               }),
               "BA.C1:3", 1);
    WaitForPlay();
    // In the board's order (columns from the left, rows from the bottom) the line bomb comes
    // first; its sweep sets the round bomb off two cells on.
    const Handle<SpecialChip> line = Put(0, 0, I::HorizontalBomb);
    const Handle<SpecialChip> round = Put(2, 0, I::RoundBomb);
    ASSERT_TRUE(line && round);
    const SpecialChip* const roundObject = round.Get();  // compared with only
    const ObjectId roundId = round.id();
    Cell* const roundCell = board().GetCell(2, 0);

    Swap({3, 3}, {4, 3});
    ASSERT_TRUE(StepUntil([&] { return Count("pt_sfx_ingame_level_clear") == 1; }, 120));
    ASSERT_TRUE(StepUntil([&] { return Count("pt_sfx_ingame_block_4x1_use") == 1; }, 180));
    ASSERT_TRUE(StepUntil([&] { return !round; }, 5)) << "the sweep did not set the round bomb off";
    EXPECT_EQ(Count("pt_sfx_ingame_block_3x3_use"), 1);
    EXPECT_EQ(board().CellSpecialChipLeft(roundId), roundCell);

    // Before the round bomb's turn the pool hands its object out again, as a new round bomb on
    // the column the reds left, away from the square and from the sweep's next passes.
    const Handle<SpecialChip> newcomer = Put(4, 1, I::RoundBomb);
    ASSERT_EQ(newcomer.Get(), roundObject) << "the pool did not hand the same object out again";
    EXPECT_FALSE(round) << "the old chip's handle reaches the new one";

    // Its turn: the old round bomb bursts its square again around (2, 0); the newcomer is left
    // alone until the finale's second list.
    ASSERT_TRUE(StepUntil([&] { return Count("pt_sfx_ingame_block_3x3_use") == 2; }, 10));
    ASSERT_TRUE(newcomer);
    EXPECT_FALSE(newcomer->isPopping);
    EXPECT_EQ(newcomer->CurrentCell(), board().GetCell(4, 1));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace Quorvane::LevelTesting
