// A cell's layers and flags, and the wait for a still board.
#include <gtest/gtest.h>

#include "../BoardFixture.h"
#include "board/Utils.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Block.h"
#include "board/elements/blocks/GrassTile.h"
#include "board/elements/blocks/SpringJail.h"
#include "board/elements/chips/ToyMouse.h"
#include "engine/GameObject.h"

namespace Quorvane::BoardTesting {
namespace {

using CellTest = BoardTest;

TEST_F(CellTest, SetBaseFreesOrFixesTheCellAndAdoptsTheElement) {
    Load(Picture({"X_"}));
    Cell* boxed = CellAt(0, 0);
    Cell* free = CellAt(1, 0);
    ASSERT_TRUE(boxed->isFixed);
    Element* box = boxed->SlotBase.Get();

    // Another element entering through SetBase frees the cell; SetBase(null) frees it too.
    auto* chip = dynamic_cast<Chip*>(handler().MakeElementOnBoard(BoardIngredient::RedChip, free));
    ASSERT_NE(chip, nullptr);
    free->isFixed = true;
    free->SetBase(chip);
    EXPECT_FALSE(free->isFixed);
    EXPECT_EQ(free->GetChip(), chip);
    EXPECT_EQ(chip->CurrentCell(), free);
    free->isFixed = true;
    free->SetBase(nullptr);
    EXPECT_FALSE(free->isFixed);
    EXPECT_EQ(free->GetChip(), nullptr);

    // A box entering fixes its new cell, keeping its place in the scene.
    const Vec3 where = box->gameObject()->position();
    free->SetBase(box);
    EXPECT_TRUE(free->isFixed);
    EXPECT_EQ(free->GetChip(), nullptr);
    EXPECT_EQ(box->gameObject()->parent(), free->gameObject());
    EXPECT_EQ(box->gameObject()->position(), where);
}

TEST_F(CellTest, SetChipLeavesAJailedCellLockedAndReleaseKeepsTheObject) {
    Load(Picture({"R"}));
    Cell* cell = CellAt(0, 0);
    Chip* chip = cell->GetChip();
    EXPECT_TRUE(cell->isFixed);
    cell->SetChip(chip);
    EXPECT_TRUE(cell->isFixed);
    cell->ReleaseChip();
    EXPECT_EQ(cell->GetChip(), nullptr);
    EXPECT_EQ(cell->SlotBase.Get(), nullptr);
    EXPECT_TRUE(chip->gameObject()->activeInHierarchy());
}

TEST_F(CellTest, DestroyingAChipReturnsItToThePool) {
    Load(Picture({"rX"}));
    Cell* cell = CellAt(0, 0);
    GameObject* object = cell->GetChip()->gameObject();
    cell->DestroyChip();
    EXPECT_EQ(cell->GetChip(), nullptr);
    EXPECT_EQ(cell->SlotBase.Get(), nullptr);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(SpawnStringIngameEffect::IsSpawned(object));
    // With no chip left a second call changes nothing, and on a boxed cell it leaves the box be.
    cell->DestroyChip();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(SpawnStringIngameEffect::IsSpawned(object));
    Element* boxElement = CellAt(1, 0)->SlotBase.Get();
    ASSERT_NE(boxElement, nullptr);
    CellAt(1, 0)->DestroyChip();
    EXPECT_EQ(CellAt(1, 0)->SlotBase.Get(), boxElement);
    EXPECT_TRUE(CellAt(1, 0)->isFixed);
    EXPECT_TRUE(boxElement->gameObject()->activeSelf());
    // A box is no pooled object: destroying the base hides it.
    GameObject* box = boxElement->gameObject();
    CellAt(1, 0)->DestroyBase();
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(CellAt(1, 0)->SlotBase.Get(), nullptr);
}

TEST_F(CellTest, OnlyAFreeColourChipIsThereOnlyAColorChip) {
    Load(Picture({"rRXHM"}));
    EXPECT_TRUE(CellAt(0, 0)->IsThereOnlyColorChip());
    EXPECT_FALSE(CellAt(1, 0)->IsThereOnlyColorChip());  // under a jail
    EXPECT_FALSE(CellAt(2, 0)->IsThereOnlyColorChip());  // a box
    EXPECT_FALSE(CellAt(3, 0)->IsThereOnlyColorChip());  // a special chip
    EXPECT_FALSE(CellAt(4, 0)->IsThereOnlyColorChip());  // a toy mouse
    EXPECT_NE(CellAt(4, 0)->GetChipTypeSpecifically<ToyMouse>(), nullptr);
    EXPECT_EQ(CellAt(0, 0)->GetChipTypeSpecifically<ToyMouse>(), nullptr);
    CellAt(0, 0)->SetStatusOfBursting(true);
    EXPECT_TRUE(CellAt(0, 0)->IsAlreadyBursting());
}

TEST_F(CellTest, ADirectHitTakesTheTopmostThingAndAKnockOnlyCracksBoxes) {
    Load(Picture({"gTMX"}, {{'g', "TA:YA:BA.C3:LA.L2"}}));
    Cell* layered = CellAt(0, 0);
    // A jail over a chip on grass: only the jail loses a level.
    layered->BurstCell(Side::Null, false, false);
    EXPECT_EQ(dynamic_cast<SpringJail*>(layered->SlotLayered.Get())->curLevel, 1);
    EXPECT_EQ(dynamic_cast<GrassTile*>(layered->SlotCarpet.Get())->curLevel, 1);
    EXPECT_FALSE(layered->GetChip()->isPopping);
    layered->BurstCell(Side::Null, true, false);  // a knock does nothing to a jail
    EXPECT_EQ(dynamic_cast<SpringJail*>(layered->SlotLayered.Get())->curLevel, 1);
    // Toy mice and toy balls are not popped; a knocked box cracks.
    CellAt(1, 0)->BurstCell(Side::Right, false, false);
    EXPECT_FALSE(ChipAt(1, 0)->isPopping);
    CellAt(2, 0)->BurstCell(Side::Null, false, false);
    EXPECT_FALSE(ChipAt(2, 0)->isPopping);
    auto* box = dynamic_cast<Block*>(CellAt(3, 0)->SlotBase.Get());
    ASSERT_NE(box, nullptr);
    const Handle<Element> boxHandle = box;
    CellAt(3, 0)->BurstCell(Side::Null, true, false);
    EXPECT_EQ(CellAt(3, 0)->SlotBase.Get(), nullptr);  // a box of level 1 breaks
    EXPECT_FALSE(CellAt(3, 0)->isFixed);
    // Until the frame ends the broken box is still there; hit again, a box at level 0 plays no
    // sound and takes no cell. Then it is gone.
    const size_t sounds = effects.size();
    box->BurstBlock();
    EXPECT_EQ(box->curLevel, 0);
    EXPECT_EQ(effects.size(), sounds);
    EXPECT_EQ(CellAt(3, 0)->SlotBase.Get(), nullptr);
    EXPECT_FALSE(CellAt(3, 0)->isFixed);
    Step();
    EXPECT_EQ(boxHandle.Get(), nullptr);
}

class WaitForProbe : public Component {
public:
    bool condition = true;
    bool done = false;
    Routine Wait() {
        co_await Utils::WaitFor([this] { return condition; }, 0.3f);
        done = true;
    }
};

TEST_F(CellTest, WaitForEndsOnlyAfterTheConditionHeldLongerThanTheDelay) {
    auto* probe = levelRoot->AddComponent<WaitForProbe>();
    probe->StartRoutine(probe->Wait());
    // False every 0.25 s: it never ends.
    for (int i = 0; i < 8; ++i) {
        probe->condition = true;
        Step(14);
        probe->condition = false;
        Step(1);
    }
    EXPECT_FALSE(probe->done);
    probe->condition = true;
    Step(18);  // 0.3 s exactly is not more than 0.3 s
    EXPECT_FALSE(probe->done);
    Step(1);
    EXPECT_TRUE(probe->done);
}

}  // namespace
}  // namespace Quorvane::BoardTesting
