// The two goals that are not matched: toy mice brought down to exit cells, and biscuits uncovered
// from under grass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../DecorationTesting.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/ToyMouse.h"
#include "board/elements/decorations/Biscuit.h"
#include "board/elements/decorations/BringDownGoal.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"

namespace Quorvane::BoardTesting {
namespace {

using ToyMouseTest = DecorationTest;
using BiscuitTest = DecorationTest;

int MiceOnBoard(BoardHandler& handler) {
    int mice = 0;
    for (const auto& cell : handler.board.cells) {
        const Chip* chip = cell ? cell->GetChip() : nullptr;
        mice += chip && chip->type == BoardIngredient::ToyMouse ? 1 : 0;
    }
    return mice;
}

int Count(const std::vector<std::string>& list, const std::string& name) {
    return static_cast<int>(std::count(list.begin(), list.end(), name));
}

TEST_F(ToyMouseTest, AMouseIsCollectedOnlyOnceItHasLandedOnAnExit) {
    // The mouse falls through the exit at (0, 1) and lands on the exit at (0, 0).
    Load(Picture({"M", "_", "E", "E"}), "20,20,20,20,20,20,1,0", "BF:1");
    EXPECT_EQ(level.generatedToyMouseOnBoard, 1);
    const Handle<Chip> mouse = ChipAt(0, 3);
    ASSERT_NE(dynamic_cast<ToyMouse*>(mouse.Get()), nullptr);
    BoardPosition lastCell{-1, -1};
    bool passedTheUpperExit = false;
    int frame = 0;
    for (; frame < 200 && hooks->collected.empty(); ++frame) {
        Cell* cell = mouse->CurrentCell();
        if (cell && cell->GetChip() == mouse.Get()) lastCell = cell->pos;
        passedTheUpperExit |= lastCell == BoardPosition{0, 1};
        GravityFrame();
    }
    ASSERT_EQ(hooks->collected.size(), 1u);
    EXPECT_TRUE(passedTheUpperExit);
    EXPECT_EQ(lastCell, (BoardPosition{0, 0}));
    // It left its cell at once, with its sound and the effect that flies to the goal.
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_obj_diamond_down"), 1);
    EXPECT_EQ(hooks->collected[0].type, BoardIngredient::ToyMouse);
    EXPECT_EQ(hooks->collected[0].flyingName, "eff_collecting_toy_mouse");
    EXPECT_TRUE(hooks->collected[0].isPoolingObj);
    EXPECT_EQ(hooks->collected[0].flying->parent(), CellAt(0, 0)->gameObject());
    EXPECT_EQ(level.generatedToyMouseOnBoard, 0);
    EXPECT_EQ(level.totalGeneratedToyMouse, 1);
    EXPECT_TRUE(level.IsClearAllCondition());
    EXPECT_TRUE(handler().IsStableBoard());
    // The mouse itself is gone a second later.
    ASSERT_TRUE(mouse);
    EXPECT_FALSE(mouse->gameObject()->activeInHierarchy());
    Step(58);
    EXPECT_TRUE(mouse);
    Step(3);
    EXPECT_FALSE(mouse);
    EXPECT_EQ(hooks->collected.size(), 1u);
}

TEST_F(ToyMouseTest, AMouseAtRestOnAnExitWaitsWhileItsCellIsHeld) {
    Load(Picture({"E_"}), "20,20,20,20,20,20,1,0", "BF:1");
    PutChip(0, 0, BoardIngredient::ToyMouse);
    PutChip(1, 0, BoardIngredient::ToyMouse);  // at rest, but on no exit
    CellAt(0, 0)->isGravity = false;           // held, as by a swap or a conveyor
    Step(5);
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::ToyMouse);
    CellAt(0, 0)->isGravity = true;
    Step();
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    EXPECT_EQ(TypeAt(1, 0), BoardIngredient::ToyMouse);
    EXPECT_EQ(hooks->CountOf(BoardIngredient::ToyMouse), 1);
}

TEST_F(ToyMouseTest, WithOneMouseAtATimeTheSecondMouseComesOnlyAfterTheFirstIsCollected) {
    // The draw all but always gives a mouse while one may come; colour chips follow the first mouse
    // down while it is on the board.
    Load(Picture({"Z", "_", "E"}, {{'Z', "TA.S2"}}), "1,1,0,0,0,0,1,100000", "BF:2");
    int mostMice = 0;
    for (int frame = 0; frame < 1200 && level.totalGeneratedToyMouse < 2; ++frame) {
        GravityFrame();
        mostMice = std::max(mostMice, MiceOnBoard(handler()));
    }
    ASSERT_EQ(level.totalGeneratedToyMouse, 2);
    EXPECT_EQ(hooks->CountOf(BoardIngredient::ToyMouse), 1);
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(mostMice, 1);
    EXPECT_EQ(TypeAt(0, 2), BoardIngredient::ToyMouse);  // on the colour chips that followed the first
    // Clear its way down: it reaches the exit, and no third mouse comes.
    handler().BurstCell(CellAt(0, 0), false, Side::Null, false);
    handler().BurstCell(CellAt(0, 1), false, Side::Null, false);
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(hooks->CountOf(BoardIngredient::ToyMouse), 2);
    EXPECT_TRUE(level.IsClearAllCondition());
    EXPECT_EQ(MiceOnBoard(handler()), 0);
    EXPECT_EQ(level.totalGeneratedToyMouse, 2);
    EXPECT_EQ(level.generatedToyMouseOnBoard, 0);
    EXPECT_TRUE(IsColorChip(TypeAt(0, 0)));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ToyMouseTest, TheExitMarkerSitsOnTheEdgeChipsLeaveBy) {
    // Exits dropping down, right, up and left.
    Load(Picture({"abcd"}, {{'a', "TA.C1"}, {'b', "TA.C1.D1"}, {'c', "TA.C1.D2"}, {'d', "TA.C1.D3"}}));
    Step();
    struct Expected {
        Vec3 position;
        float angle;
    };
    const Expected expected[] = {{{0, -28, 0}, 0}, {{28, 0, 0}, 90}, {{0, 28, 0}, 180}, {{-28, 0, 0}, -90}};
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        auto* marker = CellAt(x, 0)->gameObject()->GetComponentInChildren<BringDownGoal>();
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(CellAt(x, 0)->isBringDownGoal);
        EXPECT_EQ(marker->gameObject()->localPosition(), expected[x].position);
        EXPECT_FLOAT_EQ(marker->gameObject()->localRotationZ(), expected[x].angle);
    }
}

TEST_F(BiscuitTest, AnUprightBiscuitIsCollectedOnceNeitherOfItsCellsHasGrass) {
    Load(Picture({"???G", "???g", "????", "????", "????", "????"}, {{'G', "TA:YA.L2:BA"}, {'g', "TA:YA:BA"}}),
         "20,20,20,20,20,20,0,0", "MA:1", "", "C=3.3:0:1");
    auto* biscuit = CellAt(3, 5)->gameObject()->GetComponentInChildren<Biscuit>();
    ASSERT_NE(biscuit, nullptr);
    GameObject* object = biscuit->gameObject();
    EXPECT_EQ(object->localPosition(), (Vec3{0, -28, 0}));
    EXPECT_FLOAT_EQ(object->localScale().x, 0.25f);
    EXPECT_FLOAT_EQ(object->localRotationZ(), 0.0f);
    ASSERT_EQ(biscuit->listCoveredCell.size(), 2u);
    EXPECT_EQ(biscuit->listCoveredCell[0].Get(), CellAt(3, 5));
    EXPECT_EQ(biscuit->listCoveredCell[1].Get(), CellAt(3, 4));
    SpriteRenderer* picture = biscuit->body->GetComponentInChildren<SpriteRenderer>(true);
    EXPECT_EQ(picture->orderInLayer, Board::orderInLayerTile);

    Step();
    EXPECT_FALSE(biscuit->isDiscovered);
    // The upper cell loses its grass long before the lower one.
    handler().BurstCell(CellAt(3, 5), false, Side::Null, false);
    Step();
    handler().BurstCell(CellAt(3, 5), false, Side::Null, false);
    ASSERT_EQ(CellAt(3, 5)->SlotCarpet.Get(), nullptr);
    Step(30);
    EXPECT_FALSE(biscuit->isDiscovered);
    EXPECT_FALSE(biscuit->isDestroying);
    EXPECT_EQ(hooks->CountOf(BoardIngredient::Biscuit), 0);
    handler().BurstCell(CellAt(3, 4), false, Side::Null, false);
    Step();
    EXPECT_TRUE(biscuit->isDiscovered);
    EXPECT_TRUE(biscuit->isDestroying);
    EXPECT_EQ(picture->sortingLayerName(), "Effect");
    ASSERT_EQ(hooks->CountOf(BoardIngredient::Biscuit), 1);
    EXPECT_EQ(hooks->collected.back().flying.Get(), object);
    EXPECT_FALSE(hooks->collected.back().isPoolingObj);
    EXPECT_TRUE(level.IsClearAllCondition());
    Step(90);
    EXPECT_EQ(hooks->CountOf(BoardIngredient::Biscuit), 1);  // collected once
}

TEST_F(BiscuitTest, AHorizontalBiscuitTurnsUprightBeforeItFliesAndIgnoresCellsOffTheBoard) {
    // Magnification 2 at (3, 5) across a board of five columns: four columns of two rows, two of
    // the columns beyond the board. Grass only at (4, 4).
    Load(Picture({"?????", "????g", "?????", "?????", "?????", "?????"}, {{'g', "TA:YA:BA"}}),
         "20,20,20,20,20,20,0,0", "MA:1", "", "C=3.3:1:2");
    auto* biscuit = CellAt(3, 5)->gameObject()->GetComponentInChildren<Biscuit>();
    ASSERT_NE(biscuit, nullptr);
    GameObject* object = biscuit->gameObject();
    EXPECT_EQ(object->localPosition(), (Vec3{84, -28, 0}));
    EXPECT_FLOAT_EQ(object->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(object->localRotationZ(), 90.0f);
    ASSERT_EQ(biscuit->listCoveredCell.size(), 8u);
    EXPECT_EQ(biscuit->listCoveredCell[1].Get(), CellAt(3, 4));
    EXPECT_EQ(biscuit->listCoveredCell[3].Get(), CellAt(4, 4));
    EXPECT_EQ(biscuit->listCoveredCell[4].Get(), nullptr);
    EXPECT_EQ(biscuit->listCoveredCell[7].Get(), nullptr);

    Step(3);
    EXPECT_FALSE(biscuit->isDestroying);
    handler().BurstCell(CellAt(4, 4), false, Side::Null, false);
    Step();
    EXPECT_TRUE(biscuit->isDestroying);
    // First it turns upright over 0.5 s, then it shrinks and flies.
    Step(15);
    EXPECT_GT(object->localRotationZ(), 0.0f);
    EXPECT_LT(object->localRotationZ(), 90.0f);
    EXPECT_EQ(hooks->CountOf(BoardIngredient::Biscuit), 0);
    Step(16);
    EXPECT_FLOAT_EQ(object->localRotationZ(), 0.0f);
    EXPECT_EQ(hooks->CountOf(BoardIngredient::Biscuit), 1);
    Step(30);
    EXPECT_LT(object->localScale().x, 0.5f);
    EXPECT_GT(object->localScale().x, 0.25f);
    Step(32);
    EXPECT_FLOAT_EQ(object->localScale().x, 0.25f);
}

TEST_F(BiscuitTest, ABiscuitWithoutGrassOverItIsCollectedOnTheFirstFrame) {
    Load(Picture({"??", "??"}), "20,20,20,20,20,20,0,0", "MA:2", "", "C=0.7:0:1-1.7:0:1");
    Step();
    EXPECT_EQ(hooks->CountOf(BoardIngredient::Biscuit), 2);
    EXPECT_EQ(level.FindClearCondition(BoardIngredient::Biscuit)->conditionCount, 0);
}

}  // namespace
}  // namespace Quorvane::BoardTesting
