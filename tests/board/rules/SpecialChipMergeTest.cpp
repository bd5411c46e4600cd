// Matches larger than three: the chips fly into the analysed cell and, 0.2 s later, the special chip
// of the shape stands there.
#include <gtest/gtest.h>

#include <algorithm>

#include "../BoardFixture.h"
#include "board/Board.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Box.h"
#include "board/elements/blocks/GrassTile.h"
#include "board/elements/chips/Chip.h"
#include "board/rules/MatchAnalyzer.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"

namespace Quorvane::BoardTesting {
namespace {

using SpecialChipMergeTest = BoardTest;
using I = BoardIngredient;

// Frames that span one merge at 60 frames a second: 0.2 × 60 = 12. The tests step 11 frames to see
// the merge still running and one more to see its result, so this number has to follow any change
// to the merge time.
constexpr int kMergeFrames = 12;  // 0.2 s

// Compares whole names, so each play of a sound counts once and a longer name that merely contains
// this one does not count.
int Count(const std::vector<std::string>& list, const std::string& name) {
    return static_cast<int>(std::count(list.begin(), list.end(), name));
}

// One shape to merge. Rows are listed from the top while y counts from the bottom, so in a picture
// of three rows the first string is y = 2.
struct MergeCase {
    const char* name;
    std::vector<std::string> rows;  // top first
    BoardPosition analysed;
    I made;             // None: nothing is made
    const char* sound;  // the merge sound, once per merged chip; null: none
    int merged;         // chips of the match
};

TEST_F(SpecialChipMergeTest, EachShapeMakesItsSpecialChipInTheAnalysedCellAfterTheMerge) {
    constexpr const char* kLine = "pt_sfx_ingame_block_4x1_or_3x3_appear";
    constexpr const char* kRainbow = "pt_sfx_ingame_block_5x1_appear";
    // Where two arms cross, the shared chip counts once: the L of five and three merges 5 + 3 - 1
    // = 7 chips, the cross of five and five 9. An arm of five gives the rainbow ball even with a
    // second arm of three, yet two crossing fives give nothing.
    const std::vector<MergeCase> cases = {
        {"horizontal line of four at its left end", {"rrrrg"}, {0, 0}, I::VerticalBomb, kLine, 4},
        {"vertical line of four at its bottom", {"r", "r", "r", "r"}, {0, 0}, I::HorizontalBomb, kLine, 4},
        {"L of three and three at the corner", {"rrr", "gbr", "bgr"}, {2, 2}, I::RoundBomb, kLine, 5},
        {"L of four and three at the corner", {"rrrr", "gbgr", "bgbr"}, {3, 2}, I::RoundBomb, kLine, 6},
        {"line of five", {"rrrrr"}, {2, 0}, I::RainbowBall, kRainbow, 5},
        {"line of six", {"rrrrrr"}, {0, 0}, I::RainbowBall, kRainbow, 6},
        {"L of five and three", {"rrrrr", "gbgbr", "bgbgr"}, {4, 2}, I::RainbowBall, kRainbow, 7},
        {"2x2 square", {"rr", "rr"}, {0, 0}, I::SpecialChip2x2, "pt_sfx_ingame_block_2x2_appear", 4},
        {"cross of five and five",
         {"__r__", "__r__", "rrrrr", "__r__", "__r__"},
         {2, 2},
         I::None,
         nullptr,
         9},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the board, the level data and the recorded effects are
        // cleared first. Without that, sounds and collected chips of the previous shape would add
        // to the counts below.
        handler().RemoveBoard();
        level.ClearDatas();
        effects.clear();
        Load(Picture(c.rows), "20,20,20,20,20,20,0,0", "BA.C1:20");
        const std::optional<Solution> solution =
            CellAt(c.analysed.x, c.analysed.y)->matchAnalyzer->AnalyzeMatchSolution(-1, -1);
        // Fatal on purpose, since the next line dereferences the solution.
        ASSERT_TRUE(solution);
        // The cells are collected before the match runs, so the same pointers serve to check the
        // chips during the merge and the emptied cells after it.
        const std::vector<Cell*> cells = handler().GetAvailableCellInSolution(*solution, false, false);
        ASSERT_EQ(static_cast<int>(cells.size()), c.merged);
        handler().MatchSolution(solution);
        // Every merging chip plays the sound at once, pops and counts towards its colour.
        if (c.sound) {
            EXPECT_EQ(Count(effects, c.sound), c.merged);
        }
        // Counts by the common ending of the merge sounds, so a shape that plays a second, wrong
        // appear sound fails here although its own count is right. For the cross the total has to
        // be 0.
        EXPECT_EQ(std::count_if(effects.begin(), effects.end(),
                                [](const std::string& e) { return e.find("_appear") != std::string::npos; }),
                  c.sound ? c.merged : 0);
        for (Cell* cell : cells) EXPECT_TRUE(cell->GetChip()->isPopping);
        // The chips are counted as soon as the match starts, before any frame has run: a line of
        // four already leaves 20 - 4 = 16.
        EXPECT_EQ(level.FindClearCondition(I::RedChip)->conditionCount, 20 - c.merged);
        EXPECT_FALSE(handler().IsStableBoard());

        // One frame before the end the analysed cell still shows its red chip, the cross included.
        // The last frame swaps it for the special chip, or empties the cell when none is made.
        Step(kMergeFrames - 1);
        EXPECT_EQ(TypeAt(c.analysed.x, c.analysed.y), I::RedChip);
        Step(1);
        EXPECT_EQ(TypeAt(c.analysed.x, c.analysed.y), c.made);
        for (Cell* cell : cells)
            if (cell->pos != c.analysed) {
                EXPECT_EQ(cell->GetChip(), nullptr);
            }
        EXPECT_TRUE(handler().IsStableBoard());
    }
}

// The picture holds the same L as the corner case above, but it is analysed at (0, 2), the left
// end of the top arm. Only the row through that cell matches, so the chips break with the plain
// sound and no special chip appears.
TEST_F(SpecialChipMergeTest, AnLAnalysedAtAnArmsEndIsAPlainMatchOfThree) {
    Load(Picture({"rrr", "gbr", "bgr"}));
    handler().MatchSolution(CellAt(0, 2)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_block_break"), 3);
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_block_4x1_or_3x3_appear"), 0);
    Step(kMergeFrames);
    // The analysed cell is part of this check: unlike a merge, a plain match leaves it empty too.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(ChipAt(x, 2), nullptr);
    EXPECT_EQ(TypeAt(2, 1), I::RedChip);  // the other arm stays
}

TEST_F(SpecialChipMergeTest, MergingChipsFlyIntoTheTargetAndShrink) {
    Load(Picture({"rrrrg"}));
    handler().MatchSolution(CellAt(0, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    Chip* far = ChipAt(3, 0);
    Chip* target = ChipAt(0, 0);
    const float fromX = CellAt(3, 0)->gameObject()->position().x;
    const float toX = CellAt(0, 0)->gameObject()->position().x;
    // The flying chip is drawn one layer below the target, so it slides in behind the chip that
    // stays.
    EXPECT_EQ(far->Sprite()->orderInLayer, Board::orderInLayerBasis - 1);
    EXPECT_EQ(target->Sprite()->orderInLayer, Board::orderInLayerBasis);
    // Six of the twelve frames is mid-flight. The position and scale are only bounded, not matched
    // to exact values, so the test holds for different easings as long as the chip is on its way
    // and between 0.7 and full size.
    Step(6);
    const float x = far->Picture()->position().x;
    EXPECT_LT(x, fromX);
    EXPECT_GT(x, toX);
    EXPECT_LT(far->Picture()->localScale().x, 1.0f);
    EXPECT_GT(far->Picture()->localScale().x, 0.7f);
    // The target's own chip stays where it is.
    EXPECT_FLOAT_EQ(target->Picture()->position().x, toX);
    EXPECT_FLOAT_EQ(target->Picture()->localScale().x, 1.0f);
}

// The box stands at (0, 1), directly above the analysed cell. It is knocked once and its clear
// condition reaches 0 before any frame runs, so neighbours are hit when the merge starts and not
// when the special chip appears.
TEST_F(SpecialChipMergeTest, AMergeKnocksTheBoxesBesideItAndWearsTheGrassUnderIt) {
    Load(Picture({"X___", "rrrr"}, {{'r', "TA:YA.L2:BA.C1"}}), "20,20,20,20,20,20,0,0", "BG:1");
    handler().MatchSolution(CellAt(0, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_obj_box_1"), 1);
    EXPECT_EQ(level.FindClearCondition(I::Box)->conditionCount, 0);
    // Looks at the carpet of all four merged cells, since the wear applies under each merging chip
    // and not just under the target.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(dynamic_cast<GrassTile*>(CellAt(x, 0)->SlotCarpet.Get())->curLevel, 1);
    Step(kMergeFrames);
    EXPECT_EQ(TypeAt(0, 0), I::VerticalBomb);
}

// The jailed chip at (2, 0) still counts towards the line of four, which is why a vertical bomb is
// made, but it neither pops nor plays the merge sound: three sounds for four matched chips.
TEST_F(SpecialChipMergeTest, AJailedChipIsNotMergedButTheOthersStillMakeTheSpecialChip) {
    Load(Picture({"rrRr"}), "20,20,20,20,20,20,0,0", "LA:1");
    handler().MatchSolution(CellAt(0, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_obj_fence_1"), 1);
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_block_4x1_or_3x3_appear"), 3);
    EXPECT_FALSE(ChipAt(2, 0)->isPopping);
    Step(kMergeFrames);
    EXPECT_EQ(TypeAt(0, 0), I::VerticalBomb);
    EXPECT_EQ(TypeAt(1, 0), I::None);
    EXPECT_EQ(TypeAt(2, 0), I::RedChip);  // freed from its jail, still on its cell
    EXPECT_EQ(TypeAt(3, 0), I::None);
}

// The table above analyses a square at its bottom left; this one starts from the top right, and
// the special chip follows the analysed cell to (1, 1).
TEST_F(SpecialChipMergeTest, ASquareAnalysedAtAnyCornerMakesTheToyBallThere) {
    Load(Picture({"rr", "rr"}));
    handler().MatchSolution(CellAt(1, 1)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    Step(kMergeFrames);
    EXPECT_EQ(TypeAt(1, 1), I::SpecialChip2x2);
    EXPECT_EQ(TypeAt(0, 0), I::None);
    EXPECT_EQ(TypeAt(0, 1), I::None);
    EXPECT_EQ(TypeAt(1, 0), I::None);
}

TEST_F(SpecialChipMergeTest, TearingTheBoardDownMidMergeIsQuiet) {
    Load(Picture({"rrrrg"}));
    handler().MatchSolution(CellAt(0, 0)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    // The board is removed 5 frames into the merge, and 24 more frames then run, twice the merge
    // time. A step of the merge that outlived the board would come due in that span and could log
    // an error.
    Step(5);
    handler().RemoveBoard();
    Step(kMergeFrames * 2);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace Quorvane::BoardTesting
