// Rotating squares and moving cells: the cells travel with everything on them for 0.5 s, then take
// their new keys, names and neighbours, and are analysed where they arrived.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../DecorationTesting.h"
#include "board/elements/Cell.h"
#include "board/elements/decorations/MovingCell.h"
#include "board/elements/decorations/RotatingCell.h"
#include "board/rules/Generator.h"
#include "board/rules/MatchAnalyzer.h"
#include "engine/GameObject.h"

namespace Quorvane::BoardTesting {
namespace {

using RotatingCellTest = DecorationTest;
using MovingCellTest = DecorationTest;

TEST_F(RotatingCellTest, ATwoByTwoSquareTurnsClockwiseAndItsGeneratorStaysAtItsPosition) {
    // The square's top-left cell, at (1, 2), holds red and the generator.
    Load(Picture({"y1by", "gcpg", "bygc"}, {{'1', "TA.S1:BA.C1"}}), "20,20,20,20,20,20,0,0", "BA.C1:10",
         "R=1.6:0:2");
    Cell* topLeft = CellAt(1, 2);
    Cell* topRight = CellAt(2, 2);
    Cell* bottomRight = CellAt(2, 1);
    Cell* bottomLeft = CellAt(1, 1);
    ASSERT_NE(dynamic_cast<GeneratorOfColorChip*>(topLeft->generator.Get()), nullptr);
    const Vec3 from = topLeft->gameObject()->position();
    const Vec3 to = topRight->gameObject()->position();

    handler().RotateCells();
    // The generator left its cell at once; the cells keep their places in the map until the end.
    EXPECT_EQ(topLeft->generator.Get(), nullptr);
    Step(15);
    EXPECT_EQ(CellAt(1, 2), topLeft);
    EXPECT_EQ(topLeft->pos, (BoardPosition{1, 2}));
    const float x = topLeft->gameObject()->position().x;
    EXPECT_GT(x, from.x);
    EXPECT_LT(x, to.x);
    EXPECT_FLOAT_EQ(topLeft->gameObject()->position().y, from.y);
    Step(16);

    EXPECT_EQ(CellAt(2, 2), topLeft);
    EXPECT_EQ(CellAt(2, 1), topRight);
    EXPECT_EQ(CellAt(1, 1), bottomRight);
    EXPECT_EQ(CellAt(1, 2), bottomLeft);
    EXPECT_EQ(TypeAt(2, 2), BoardIngredient::RedChip);
    EXPECT_EQ(topLeft->gameObject()->position(), to);
    EXPECT_EQ(topLeft->gameObject()->name(), "Cell_2x2");
    // The generator is still at the top-left position, now on the cell that came from below it.
    EXPECT_NE(dynamic_cast<GeneratorOfColorChip*>(bottomLeft->generator.Get()), nullptr);
    EXPECT_EQ(topLeft->generator.Get(), nullptr);
    EXPECT_EQ(topLeft->gameObject()->GetComponent<Generator>(), nullptr);
    // Neighbours follow the new places.
    EXPECT_EQ((*bottomLeft)[Side::Right], topLeft);
    EXPECT_EQ((*topLeft)[Side::Right], CellAt(3, 2));
    EXPECT_EQ((*CellAt(3, 2))[Side::Left], topLeft);
    EXPECT_EQ((*topLeft)[Side::Bottom], topRight);
    EXPECT_EQ(IngameLink::ComboCount, 0);
    ExpectConsistentBoard();
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(RotatingCellTest, ACounterClockwiseSquareKeepsItsCentreAndCarriesItsToyMouseGenerator) {
    Load(Picture({"2yg", "cbp", "ygr"}, {{'2', "TA.S2:BA.C1"}}), "20,20,20,20,20,20,1,5", "BF:1",
         "R=0.6:1:3");
    RotatingCell* corner = CellAt(0, 2)->gameObject()->GetComponentInChildren<RotatingCell>();
    ASSERT_NE(corner, nullptr);
    EXPECT_FALSE(corner->clockwise);
    EXPECT_EQ(corner->GetPositionToRotation(false), (BoardPosition{0, 0}));
    EXPECT_EQ(corner->GetPositionToRotation(true), (BoardPosition{2, 2}));
    Cell* centre = CellAt(1, 1);
    Cell* fromTopRight = CellAt(2, 2);
    RunAfterTurn();
    EXPECT_EQ(CellAt(1, 1), centre);
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::RedChip);  // top-left went to bottom-left
    EXPECT_EQ(CellAt(0, 2), fromTopRight);
    EXPECT_NE(dynamic_cast<GeneratorOfColorChipWithToyMouse*>(fromTopRight->generator.Get()), nullptr);
    // A second turn goes the same way round.
    RunAfterTurn();
    EXPECT_EQ(TypeAt(2, 0), BoardIngredient::RedChip);
    EXPECT_NE(dynamic_cast<GeneratorOfColorChipWithToyMouse*>(CellAt(0, 2)->generator.Get()), nullptr);
    int generators = 0;
    for (const auto& cell : handler().board.cells) generators += cell && cell->generator.Get() ? 1 : 0;
    EXPECT_EQ(generators, 1);
    ExpectConsistentBoard();
}

TEST_F(RotatingCellTest, AMatchMadeByARotationIsResolvedWhenTheTurnEnds) {
    // Red at the square's top-left goes to its top-right, beside two reds.
    Load(Picture({"rgrr", "bycb"}), "20,20,20,20,20,20,0,0", "BA.C1:10", "R=0.7:0:2");
    handler().RotateCells();
    Step(15);
    // Meanwhile the board is analysed as it was.
    EXPECT_FALSE(CellAt(1, 1)->matchAnalyzer->AnalyzeMatchSolution(-1, -1).has_value());
    Step(15);
    EXPECT_TRUE(ChipAt(1, 1)->isPopping);
    EXPECT_TRUE(ChipAt(3, 1)->isPopping);
    EXPECT_EQ(IngameLink::ComboCount, 1);
}

TEST_F(MovingCellTest, AMovingCellGoesOutAndComesBack) {
    // Right, 2 cells, from (0, 4) over the holes of its row.
    Load(Picture({"r..", "ygc", "cyg", "gcy", "ygc"}), "20,20,20,20,20,20,0,0", "BA.C1:10", "M=0.4:0:2");
    Cell* moving = CellAt(0, 4);
    MovingCell* shuttle = moving->gameObject()->GetComponentInChildren<MovingCell>();
    ASSERT_NE(shuttle, nullptr);
    EXPECT_EQ(shuttle->Sprite()->orderInLayer, Board::orderInLayerTile);

    handler().MoveCells();
    EXPECT_EQ(shuttle->direction, Side::Left);
    Step(15);
    EXPECT_EQ(CellAt(0, 4), moving);
    EXPECT_GT(moving->gameObject()->localPosition().x, Board::GetPositionByBoardPos(0, 4).x);
    Step(16);
    EXPECT_EQ(CellAt(0, 4), nullptr);
    EXPECT_EQ(CellAt(2, 4), moving);
    EXPECT_EQ(moving->pos, (BoardPosition{2, 4}));
    EXPECT_EQ(moving->gameObject()->name(), "Cell_2x4");
    EXPECT_EQ(moving->gameObject()->localPosition(), Board::GetPositionByBoardPos(2, 4));
    EXPECT_EQ(TypeAt(2, 4), BoardIngredient::RedChip);
    EXPECT_EQ((*moving)[Side::Bottom], CellAt(2, 3));
    EXPECT_EQ((*CellAt(2, 3))[Side::Top], moving);
    EXPECT_EQ((*CellAt(0, 3))[Side::Top], nullptr);

    RunAfterTurn();
    EXPECT_EQ(CellAt(0, 4), moving);
    EXPECT_EQ(CellAt(2, 4), nullptr);
    EXPECT_EQ(shuttle->direction, Side::Right);
    EXPECT_EQ(moving->gameObject()->localPosition(), Board::GetPositionByBoardPos(0, 4));
    ExpectConsistentBoard();
}

TEST_F(MovingCellTest, CellsMovingInLineKeepEachOtherInEitherDirection) {
    // Both go one cell right into the hole and back; on the way back the cell listed first moves
    // onto the position the one after it leaves.
    Load(Picture({"ryg.", "cbpy"}), "20,20,20,20,20,20,0,0", "BA.C1:10", "M=2.7,1.7:0:1");
    Cell* front = CellAt(2, 1);
    Cell* back = CellAt(1, 1);
    RunAfterTurn();
    EXPECT_EQ(CellAt(3, 1), front);
    EXPECT_EQ(CellAt(2, 1), back);
    EXPECT_EQ(CellAt(1, 1), nullptr);
    RunAfterTurn();
    EXPECT_EQ(CellAt(2, 1), front);
    EXPECT_EQ(CellAt(1, 1), back);
    EXPECT_EQ(CellAt(3, 1), nullptr);
    ExpectConsistentBoard();
}

TEST_F(RotatingCellTest, ATurnThatEndsWhileTheLastOneIsStillMovingWaitsForIt) {
    // Two quick turns: the second rotation and movement start 0.2 s into the first.
    Load(Picture({"1yb.", "cgpy", "ybgc"}, {{'1', "TA.S1:BA.C1"}}), "20,20,20,20,20,20,0,0", "BA.C1:10",
         "R=0.6:0:2^M=2.6:0:1");
    Cell* shuttle = CellAt(2, 2);
    handler().RotateCells();
    handler().MoveCells();
    Step(12);
    const RoutineHandle second = handler().RotateCells();
    handler().MoveCells();
    EXPECT_TRUE(second.IsRunning());
    Step(18);
    // The first quarter turn has ended; the second is under way.
    EXPECT_EQ(TypeAt(1, 2), BoardIngredient::RedChip);
    EXPECT_EQ(CellAt(3, 2), shuttle);
    StepSeconds(0.6);
    EXPECT_FALSE(second.IsRunning());
    // Two quarter turns: red from the top-left to the bottom-right; the generator stayed at the top
    // left; the shuttle went out and back.
    EXPECT_EQ(TypeAt(1, 1), BoardIngredient::RedChip);
    EXPECT_NE(CellAt(0, 2)->generator.Get(), nullptr);
    int generators = 0;
    for (const auto& cell : handler().board.cells) generators += cell && cell->generator.Get() ? 1 : 0;
    EXPECT_EQ(generators, 1);
    EXPECT_EQ(CellAt(2, 2), shuttle);
    EXPECT_EQ(CellAt(3, 2), nullptr);
    ExpectConsistentBoard();
}

TEST_F(RotatingCellTest, RemovingTheBoardInTheMiddleOfATurnLeavesTheNextBoardAlone) {
    Load(Picture({"rygc", "cbpy"}), "20,20,20,20,20,20,0,0", "BA.C1:10", "R=0.7:0:2^M=3.7:2:1");
    handler().RotateCells();
    handler().MoveCells();
    Step(10);
    handler().RemoveBoard();
    level.ClearDatas();
    Load(Picture({"rygc", "cbpy"}), "20,20,20,20,20,20,0,0", "BA.C1:10", "R=0.7:0:2");
    Step(40);
    EXPECT_EQ(TypeAt(0, 1), BoardIngredient::RedChip);
    EXPECT_EQ(TypeAt(3, 1), BoardIngredient::CyanChip);
    ExpectConsistentBoard();
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace Quorvane::BoardTesting
