// Resolving matches: bursts, combo steps, goals and the knock on neighbouring obstacles.
#include <gtest/gtest.h>

#include <algorithm>

#include "../BoardFixture.h"
#include "board/IngameLink.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Box.h"
#include "board/elements/blocks/GrassTile.h"
#include "board/elements/blocks/SpringJail.h"
#include "board/rules/MatchAnalyzer.h"
#include "engine/GameObject.h"

namespace Quorvane::BoardTesting {
namespace {

using MatchSolutionTest = BoardTest;

// Compares whole names, so counting the plain break sound does not pick up the numbered combo
// sounds that begin with the same text.
int Count(const std::vector<std::string>& list, const std::string& name) {
    return static_cast<int>(std::count(list.begin(), list.end(), name));
}

TEST_F(MatchSolutionTest, AMatchOfThreeBurstsItsCellsAndCountsItsColour) {
    // The goals start at 10 red and 5 yellow, so three burst reds leave 10 - 3 = 7.
    Load(Picture({"rrry"}), "20,20,20,20,20,20,0,0", "BA.C1:10-BA.C2:5");
    handler().MatchSolution(CellAt(1, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(ChipAt(x, 0)->isPopping);
    EXPECT_FALSE(ChipAt(3, 0)->isPopping);  // a neighbour's knock never pops a chip
    // The combo advances once for the match, not once for each chip; likewise there is one
    // numbered sound but three plain ones.
    EXPECT_EQ(IngameLink::ComboCount, 1);
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_block_break_1"), 1);
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_block_break"), 3);
    // The goals count at once; the yellow one is untouched.
    EXPECT_EQ(level.FindClearCondition(BoardIngredient::RedChip)->conditionCount, 7);
    EXPECT_EQ(level.FindClearCondition(BoardIngredient::YellowChip)->conditionCount, 5);
    EXPECT_FALSE(handler().IsStableBoard());
    // The pictures shrink for 0.2 s, then the cells let the chips go.
    Step(11);
    // At 60 frames a second 0.2 s is 12 frames: after 11 the chips are still in their cells, and
    // the next step removes them.
    EXPECT_NE(ChipAt(0, 0), nullptr);
    EXPECT_LT(ChipAt(0, 0)->Picture()->localScale().x, 0.2f);
    Step(1);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(ChipAt(x, 0), nullptr);
    EXPECT_TRUE(handler().IsStableBoard());
}

TEST_F(MatchSolutionTest, ComboSoundsRiseToEightAndStayThere) {
    Load(Picture({"rrr"}));
    for (int i = 0; i < 10; ++i) {
        // The combo count and the recorded sounds outlive the board, so ten separate boards act as
        // one chain of ten matches.
        handler().RemoveBoard();
        Load(Picture({"rrr"}));
        handler().MatchSolution(CellAt(0, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    }
    EXPECT_EQ(IngameLink::ComboCount, 10);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(Count(effects, "pt_sfx_ingame_block_break_" + std::to_string(k)), 1);
    // Matches 8, 9 and 10 share the last sound, which makes three.
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_block_break_8"), 3);
}

TEST_F(MatchSolutionTest, AMatchKnocksTheBoxesBesideIt) {
    // A box of level 2 touches two cells of the match: it is knocked twice and breaks.
    Load(Picture({"_XX_", "rrry"}, {{'X', "TA:BG.L2"}}), "20,20,20,20,20,20,0,0", "BG:2");
    // The cast gives null if the slot holds anything but a box. These raw pointers are read only
    // while the boxes stand, not after the second match breaks them.
    auto* left = dynamic_cast<Box*>(CellAt(1, 1)->SlotBase.Get());
    auto* right = dynamic_cast<Box*>(CellAt(2, 1)->SlotBase.Get());
    ASSERT_NE(left, nullptr);
    handler().MatchSolution(CellAt(0, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    // (1,1) is above (1,0) only; (2,1) above (2,0) only: each loses one level.
    EXPECT_EQ(left->curLevel, 1);
    EXPECT_EQ(right->curLevel, 1);
    // The number in the sound is the level before the knock: 2 here, and 1 when the second match
    // breaks the boxes.
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_obj_box_2"), 2);
    EXPECT_EQ(left->BoxBylevel()->name(), "Box1");
    // A second match below breaks them, frees the cells and counts the goal.
    Step(12);
    // The reds have left after 12 frames and this board has no generator, so the second match is
    // placed by hand.
    PutChip(0, 0, BoardIngredient::BlueChip);
    PutChip(1, 0, BoardIngredient::BlueChip);
    PutChip(2, 0, BoardIngredient::BlueChip);
    handler().MatchSolution(CellAt(0, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_obj_box_1"), 2);
    EXPECT_FALSE(CellAt(1, 1)->isFixed);
    EXPECT_EQ(CellAt(1, 1)->SlotBase.Get(), nullptr);
    // Two broken boxes bring the goal from 2 to 0.
    EXPECT_EQ(level.FindClearCondition(BoardIngredient::Box)->conditionCount, 0);
}

TEST_F(MatchSolutionTest, AJailedChipInAMatchKeepsItsChipAndKnocksNoNeighbour) {
    Load(Picture({"_X_", "rRr"}), "20,20,20,20,20,20,0,0", "LA:1");
    auto* box = dynamic_cast<Box*>(CellAt(1, 1)->SlotBase.Get());
    handler().MatchSolution(CellAt(0, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    // The jail takes the hit in place of its chip: it disappears, the cell is no longer fixed and
    // the chip stays unpopped.
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_obj_fence_1"), 1);
    EXPECT_FALSE(ChipAt(1, 0)->isPopping);
    EXPECT_FALSE(CellAt(1, 0)->isFixed);
    EXPECT_EQ(CellAt(1, 0)->SlotLayered.Get(), nullptr);
    // The jailed cell is the one matched cell that touches this box, so no other knock could reach
    // it.
    EXPECT_EQ(box->curLevel, 1);  // the jailed cell knocked nothing, so the box above it is whole
    EXPECT_EQ(level.FindClearCondition(BoardIngredient::SpringJail)->conditionCount, 0);
}

TEST_F(MatchSolutionTest, GrassUnderAMatchedChipWearsAndGrassBesideItDoesNot) {
    // The grass under the reds starts at level 2 and the grass under the green chip at its default
    // level. All of it ends at 1, but just the three red cells were worn, which the three leaf
    // sounds confirm.
    Load(Picture({"_g_", "rrr"}, {{'g', "TA:YA:BA.C3"}, {'r', "TA:YA.L2:BA.C1"}}));
    handler().MatchSolution(CellAt(0, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(dynamic_cast<GrassTile*>(CellAt(x, 0)->SlotCarpet.Get())->curLevel, 1);
    EXPECT_EQ(dynamic_cast<GrassTile*>(CellAt(1, 1)->SlotCarpet.Get())->curLevel, 1);
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_obj_leaf"), 3);
}

TEST_F(MatchSolutionTest, LargerMatchesBurstTheirChipsUntilMergesMakeSpecialChips) {
    Load(Picture({"rrrr"}), "20,20,20,20,20,20,0,0", "BA.C1:10");
    handler().MatchSolution(CellAt(0, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(ChipAt(x, 0)->isPopping);
    // All four chips count towards the goal, 10 - 4 = 6, and none stays behind as a special chip.
    EXPECT_EQ(level.FindClearCondition(BoardIngredient::RedChip)->conditionCount, 6);
    EXPECT_EQ(IngameLink::ComboCount, 1);
}

TEST_F(MatchSolutionTest, BurstCellSkipsSwappingCellsAndShowsTheHighlightWhenAsked) {
    Load(Picture({"rg"}));
    // The flag alone protects the chip: the burst is asked for in full, yet nothing pops.
    CellAt(0, 0)->isSwapping = true;
    handler().BurstCell(CellAt(0, 0), true, Side::Null, true);
    EXPECT_FALSE(ChipAt(0, 0)->isPopping);
    handler().BurstCell(1, 0, false, Side::Null, true);
    EXPECT_TRUE(ChipAt(1, 0)->isPopping);
    // The highlight is a child object of the cell, found by name, and it removes itself within 0.9
    // s.
    ASSERT_NE(CellAt(1, 0)->gameObject()->Find("eff_tile_highlight"), nullptr);
    StepSeconds(0.9);
    EXPECT_EQ(CellAt(1, 0)->gameObject()->Find("eff_tile_highlight"), nullptr);
    // No cell to burst: no sound, no combo step and no goal counted.
    const size_t sounds = effects.size();
    // The earlier burst has already changed these totals, so the null call is compared with values
    // taken just before it.
    const int combo = IngameLink::ComboCount;
    const int32_t red = level.FindClearCondition(BoardIngredient::RedChip)->conditionCount;
    handler().BurstCell(nullptr, true, Side::Null, false);
    EXPECT_EQ(effects.size(), sounds);
    EXPECT_EQ(IngameLink::ComboCount, combo);
    EXPECT_EQ(level.FindClearCondition(BoardIngredient::RedChip)->conditionCount, red);
}

}  // namespace
}  // namespace Quorvane::BoardTesting
