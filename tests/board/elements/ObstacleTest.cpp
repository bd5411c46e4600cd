// Boxes, grass and spring jails: what a burst takes from them, what they sound and show, when they
// free their cell and how they count for the goals.
#include <gtest/gtest.h>

#include <algorithm>

#include "../DecorationTesting.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Box.h"
#include "board/elements/blocks/GrassTile.h"
#include "board/elements/blocks/SpringJail.h"
#include "board/elements/chips/ToyMouse.h"
#include "board/rules/MatchAnalyzer.h"
#include "engine/GameObject.h"

namespace Quorvane::BoardTesting {
namespace {

using ObstacleTest = DecorationTest;

int Count(const std::vector<std::string>& list, const std::string& name) {
    return static_cast<int>(std::count(list.begin(), list.end(), name));
}

void Match(BoardHandler& handler, Cell* analysed) {
    handler.MatchSolution(analysed->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
}

TEST_F(ObstacleTest, ABoxLosesOneLevelPerKnockWithTheSoundAndPictureOfItsNewLevel) {
    Load(Picture({"Xg"}, {{'X', "TA:BG.L5"}}), "20,20,20,20,20,20,0,0", "BG:1");
    auto* box = dynamic_cast<Box*>(CellAt(0, 0)->SlotBase.Get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->BoxBylevel()->name(), "Box5");
    EXPECT_EQ(box->Sprite()->orderInLayer, Board::orderInLayerBasis);
    EXPECT_TRUE(CellAt(0, 0)->isFixed);

    struct Knock {
        const char* sound;
        const char* picture;
    };
    const Knock knocks[] = {{"pt_sfx_ingame_obj_box_3", "Box4"},
                            {"pt_sfx_ingame_obj_box_3", "Box3"},
                            {"pt_sfx_ingame_obj_box_2", "Box2"},
                            {"pt_sfx_ingame_obj_box_2", "Box1"}};
    for (const Knock& knock : knocks) {
        SCOPED_TRACE(knock.picture);
        effects.clear();
        // A match next door (the chip beside the box is burst with its neighbours).
        handler().BurstCell(CellAt(1, 0), true, Side::Null, false);
        ASSERT_EQ(effects.size(), 2u);  // the box first (neighbours go before the cell), then the chip
        EXPECT_EQ(effects[0], knock.sound);
        EXPECT_EQ(box->BoxBylevel()->name(), knock.picture);
        EXPECT_TRUE(CellAt(0, 0)->isFixed);
        // The splinters show on the box's cell for 0.667 s.
        GameObject* pop = CellAt(0, 0)->gameObject()->Find("eff_boxpop");
        ASSERT_NE(pop, nullptr);
        Step(39);
        EXPECT_NE(CellAt(0, 0)->gameObject()->Find("eff_boxpop"), nullptr);
        Step(2);
        EXPECT_EQ(CellAt(0, 0)->gameObject()->Find("eff_boxpop"), nullptr);
        PutChip(1, 0, BoardIngredient::GreenChip);
    }
    EXPECT_TRUE(hooks->collected.empty());

    // The last level: the box leaves its cell and counts its goal, with nothing to fly.
    box->BurstBlock();
    EXPECT_EQ(effects.back(), "pt_sfx_ingame_obj_box_1");
    EXPECT_EQ(CellAt(0, 0)->SlotBase.Get(), nullptr);
    EXPECT_FALSE(CellAt(0, 0)->isFixed);
    ASSERT_EQ(hooks->collected.size(), 1u);
    EXPECT_EQ(hooks->collected[0].type, BoardIngredient::Box);
    EXPECT_FALSE(hooks->collected[0].hadObject);
    EXPECT_TRUE(hooks->collected[0].isPoolingObj);
    EXPECT_TRUE(level.IsClearAllCondition());
    // A box at level 0 takes no more hits.
    const size_t sounds = effects.size();
    box->BurstBlock();
    EXPECT_EQ(effects.size(), sounds);
    EXPECT_EQ(hooks->collected.size(), 1u);
    const Handle<Box> gone = box;
    Step();
    EXPECT_FALSE(gone);
}

TEST_F(ObstacleTest, ABoxBesideTwoCellsOfOneMatchIsKnockedTwice) {
    // An L of five reds round a box of level 2: the box touches (1, 0) and (0, 1).
    Load(Picture({"rgb", "rXg", "rrr"}, {{'X', "TA:BG.L2"}}), "20,20,20,20,20,20,0,0", "BG:1");
    Match(handler(), CellAt(0, 0));
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_obj_box_2"), 1);
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_obj_box_1"), 1);
    EXPECT_EQ(CellAt(1, 1)->SlotBase.Get(), nullptr);
    EXPECT_FALSE(CellAt(1, 1)->isFixed);
    EXPECT_EQ(hooks->CountOf(BoardIngredient::Box), 1);
    // The chips beside the match were only knocked.
    EXPECT_FALSE(ChipAt(2, 1)->isPopping);
    EXPECT_FALSE(ChipAt(1, 2)->isPopping);
}

TEST_F(ObstacleTest, GrassUnderAMatchIsWornAndGrassBesideItIsNot) {
    // Grass of level 1 under the match, of level 2 above it.
    Load(Picture({"ggg", "rrr"}, {{'g', "TA:YA.L2:BA.C3"}, {'r', "TA:YA:BA.C1"}}), "20,20,20,20,20,20,0,0",
         "YA:4");
    Match(handler(), CellAt(0, 0));
    for (int x = 0; x < 3; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(CellAt(x, 0)->SlotCarpet.Get(), nullptr);
        EXPECT_TRUE(ChipAt(x, 0)->isPopping);  // the chip on the grass goes too
        ASSERT_NE(CellAt(x, 0)->gameObject()->Find("eff_grasspop"), nullptr);
        auto* above = dynamic_cast<GrassTile*>(CellAt(x, 1)->SlotCarpet.Get());
        ASSERT_NE(above, nullptr);
        EXPECT_EQ(above->curLevel, 2);
        EXPECT_EQ(above->GrassTileBylevel()->name(), "GrassTile2");
        EXPECT_EQ(above->Sprite()->orderInLayer, Board::orderInLayerCarpet);
    }
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_obj_leaf"), 3);
    EXPECT_EQ(hooks->CountOf(BoardIngredient::GrassTile), 3);
    EXPECT_EQ(level.FindClearCondition(BoardIngredient::GrassTile)->conditionCount, 1);
    // A direct hit wears the upper grass to level 1.
    handler().BurstCell(CellAt(1, 1), false, Side::Null, false);
    EXPECT_EQ(dynamic_cast<GrassTile*>(CellAt(1, 1)->SlotCarpet.Get())->GrassTileBylevel()->name(),
              "GrassTile1");
}

TEST_F(ObstacleTest, AJailOfLevelOneInAMatchOfThreeBreaksAndFreesItsChip) {
    // Boxes of level 2 above the match; the jailed chip in the middle has an empty cell below.
    Load(Picture({"XXX", "rRr", "b_b"}, {{'X', "TA:BG.L2"}}), "20,20,20,20,20,20,0,0", "LA:1-BG:3");
    EXPECT_TRUE(CellAt(1, 1)->isFixed);  // so its chip does not fall
    EXPECT_EQ(CellAt(1, 1)->SlotLayered->Sprite()->orderInLayer, Board::orderInLayerLayered);
    Match(handler(), CellAt(0, 1));
    EXPECT_EQ(Count(effects, "pt_sfx_ingame_obj_fence_1"), 1);
    EXPECT_EQ(CellAt(1, 1)->SlotLayered.Get(), nullptr);
    EXPECT_FALSE(CellAt(1, 1)->isFixed);
    EXPECT_NE(CellAt(1, 1)->gameObject()->Find("eff_boxpop"), nullptr);
    EXPECT_EQ(hooks->CountOf(BoardIngredient::SpringJail), 1);
    // The free ends of the match knocked their boxes; the jailed cell knocked nothing.
    EXPECT_EQ(dynamic_cast<Box*>(CellAt(0, 2)->SlotBase.Get())->curLevel, 1);
    EXPECT_EQ(dynamic_cast<Box*>(CellAt(1, 2)->SlotBase.Get())->curLevel, 2);
    EXPECT_EQ(dynamic_cast<Box*>(CellAt(2, 2)->SlotBase.Get())->curLevel, 1);
    EXPECT_FALSE(ChipAt(1, 1)->isPopping);
    EXPECT_TRUE(ChipAt(0, 1)->isPopping);
    // Free at once: the chip falls into the empty cell below.
    Chip* freed = ChipAt(1, 1);
    GravityFrame(30);
    EXPECT_EQ(ChipAt(1, 0), freed);
}

TEST_F(ObstacleTest, ADirectHitOnAJailOverAChipOnGrassOnlyCracksTheJail) {
    Load(Picture({"_X_", "XjX"}, {{'j', "TA:YA:BA.C3:LA.L2"}}), "20,20,20,20,20,20,0,0", "LA:1");
    Cell* jailed = CellAt(1, 0);
    // The way a bomb hits it: with its neighbours and the highlight.
    handler().BurstCell(jailed, true, Side::Null, true);
    auto* jail = dynamic_cast<SpringJail*>(jailed->SlotLayered.Get());
    ASSERT_NE(jail, nullptr);
    EXPECT_EQ(jail->curLevel, 1);
    EXPECT_EQ(jail->SpringJailBylevel()->name(), "SpringJail1");
    EXPECT_EQ(effects, std::vector<std::string>{"pt_sfx_ingame_obj_fence_2"});
    EXPECT_EQ(dynamic_cast<GrassTile*>(jailed->SlotCarpet.Get())->curLevel, 1);
    EXPECT_FALSE(jailed->GetChip()->isPopping);
    EXPECT_TRUE(jailed->isFixed);
    EXPECT_NE(jailed->gameObject()->Find("eff_tile_highlight"), nullptr);
    // A jail knocks no neighbour.
    for (BoardPosition box : {BoardPosition{0, 0}, BoardPosition{2, 0}, BoardPosition{1, 1}})
        EXPECT_EQ(dynamic_cast<Box*>(CellAt(box.x, box.y)->SlotBase.Get())->curLevel, 1);
    EXPECT_TRUE(hooks->collected.empty());
    // The second hit breaks it; the grass and the chip are still untouched.
    handler().BurstCell(jailed, true, Side::Null, true);
    EXPECT_EQ(jailed->SlotLayered.Get(), nullptr);
    EXPECT_EQ(effects.back(), "pt_sfx_ingame_obj_fence_1");
    EXPECT_NE(jailed->SlotCarpet.Get(), nullptr);
    EXPECT_FALSE(jailed->GetChip()->isPopping);
    EXPECT_TRUE(level.IsClearAllCondition());
}

TEST_F(ObstacleTest, AToyMouseIsNeitherPoppedByAMatchBesideItNorByABombPassingOverIt) {
    Load(Picture({"rM_", "gyc", "rrr"}), "20,20,20,20,20,20,0,0", "BF:1");
    Chip* mouse = ChipAt(1, 2);
    ASSERT_NE(dynamic_cast<ToyMouse*>(mouse), nullptr);
    // Beside a match: (1, 2) is no neighbour, so put the mouse beside one on the bottom row.
    PutChip(1, 1, BoardIngredient::ToyMouse);
    Match(handler(), CellAt(1, 0));
    EXPECT_FALSE(ChipAt(1, 1)->isPopping);
    // A line bomb's sweep along the top row hits every cell directly, with the highlight.
    for (int x = 0; x < 3; ++x) handler().BurstCell(CellAt(x, 2), false, Side::Null, true);
    EXPECT_TRUE(ChipAt(0, 2)->isPopping);
    EXPECT_FALSE(mouse->isPopping);
    EXPECT_NE(CellAt(1, 2)->gameObject()->Find("eff_tile_highlight"), nullptr);
    ASSERT_TRUE(SettleBoard());
    int mice = 0;
    for (const auto& cell : handler().board.cells)
        mice += cell && cell->GetChip() && cell->GetChip()->type == BoardIngredient::ToyMouse ? 1 : 0;
    EXPECT_EQ(mice, 2);  // both fell into the gaps, neither was taken
    EXPECT_EQ(hooks->CountOf(BoardIngredient::ToyMouse), 0);
}

TEST_F(ObstacleTest, AKnockFromANeighbourOnlyEverCracksABox) {
    Load(Picture({"gTjX"}, {{'j', "TA:BA.C2:LA"}, {'g', "TA:YA:BA.C3"}}));
    for (int x = 0; x < 4; ++x) CellAt(x, 0)->BurstCell(Side::Right, true, true);
    EXPECT_NE(CellAt(0, 0)->SlotCarpet.Get(), nullptr);
    EXPECT_FALSE(ChipAt(0, 0)->isPopping);
    EXPECT_FALSE(ChipAt(1, 0)->isPopping);
    EXPECT_NE(CellAt(2, 0)->SlotLayered.Get(), nullptr);
    EXPECT_EQ(CellAt(3, 0)->SlotBase.Get(), nullptr);
    // Knocks show no highlight.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(CellAt(x, 0)->gameObject()->Find("eff_tile_highlight"), nullptr);
}

}  // namespace
}  // namespace Quorvane::BoardTesting
