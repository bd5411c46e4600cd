// A chip that leaves the board while another routine still holds it (a rainbow yarn whose run ends
// in the middle of the swap that carries it) must not come back: the cell it is handed to stays
// empty, gravity fills it, and the column settles.
#include <gtest/gtest.h>

#include <ostream>

#include "../BoardFixture.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "board/rules/GravityReactor.h"
#include "engine/GameObject.h"

namespace Quorvane::BoardTesting {
namespace {

using ChipLeavingTheBoardTest = BoardTest;

// Where the swap puts the two chips when it ends: crossed over when it was accepted, each back in
// its own cell when it was not.
struct HandedBack {
    const char* what;
    int yarnGoesTo;
    int partnerGoesTo;
};
void PrintTo(const HandedBack& param, std::ostream* out) {
    *out << param.what;
}

class AChipThatLeftTheBoardMidSwap : public BoardTest, public ::testing::WithParamInterface<HandedBack> {};

TEST_P(AChipThatLeftTheBoardMidSwap, IsNotTakenBackAndTheColumnSettles) {
    // Bottom up: an empty cell, the yarn, the blue chip it is swapped with, a green chip on top.
    Load(Picture({"g", "b", "W", "_"}));
    Handle<Chip> yarn = ChipAt(0, 1);
    Handle<Chip> blue = ChipAt(0, 2);
    ASSERT_EQ(yarn->type, BoardIngredient::RainbowBall);
    CellAt(0, 1)->isGravity = false;
    CellAt(0, 2)->isGravity = false;
    // The pool keeps the object alive; it is only compared with, never reached through.
    Chip* const yarnObject = yarn.Get();
    GameObject* const yarnGameObject = yarn->gameObject();
    // The yarn's run ends while the swap moves it: it leaves the cell it started from, and the
    // handle the swap holds reads null from then on.
    CellAt(0, 1)->DestroyChip();
    ASSERT_FALSE(yarnGameObject->activeSelf());
    EXPECT_FALSE(yarn);
    // The swap ends and hands both chips it carried to their cells (a swap that held a raw
    // pointer would hand over the parked object itself).
    CellAt(0, GetParam().yarnGoesTo)->SetChip(yarnObject);
    CellAt(0, GetParam().partnerGoesTo)->SetChip(blue.Get());
    CellAt(0, 1)->isGravity = true;
    CellAt(0, 2)->isGravity = true;

    EXPECT_EQ(ChipAt(0, GetParam().yarnGoesTo), nullptr);
    EXPECT_EQ(ChipAt(0, GetParam().partnerGoesTo), blue.Get());
    // It stays where the pool keeps it, free to be handed out again.
    EXPECT_NE(yarnGameObject->parent(), CellAt(0, GetParam().yarnGoesTo)->gameObject());
    EXPECT_FALSE(SpawnStringIngameEffect::IsSpawned(yarnGameObject));

    ASSERT_TRUE(SettleBoard(600));
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::BlueChip);
    EXPECT_EQ(TypeAt(0, 1), BoardIngredient::GreenChip);
    EXPECT_EQ(ChipAt(0, 2), nullptr);
    for (int y = 0; y < 4; ++y) {
        EXPECT_FALSE(CellAt(0, y)->gravityReactor->isRunningDown) << y;
        const Chip* chip = ChipAt(0, y);
        EXPECT_TRUE(!chip || chip->gameObject()->activeSelf()) << y;
    }
    EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(ChipLeavingTheBoardTest, AChipThatLeftTheBoardMidSwap,
                         ::testing::Values(HandedBack{"Accepted", 2, 1}, HandedBack{"SwappedBack", 1, 2}),
                         [](const ::testing::TestParamInfo<HandedBack>& info) { return info.param.what; });

TEST_F(ChipLeavingTheBoardTest, APooledChipHandedOutAgainSitsOnlyInItsNewCell) {
    Load(Picture({"_", "r"}), "20,0,0,0,0,0,0,0");
    Handle<Chip> red = ChipAt(0, 0);
    const Chip* const redObject = red.Get();  // compared with only
    CellAt(0, 0)->DestroyChip();
    CellAt(0, 1)->SetChip(red.Get());  // a late hand-back of the red chip
    ASSERT_EQ(ChipAt(0, 1), nullptr);
    // The pool gives the same object to the next red chip made on the board; to the handle held
    // from before, it is another chip.
    Chip* next = PutChip(0, 0, BoardIngredient::RedChip);
    ASSERT_EQ(next, redObject);
    EXPECT_FALSE(red);
    EXPECT_EQ(ChipAt(0, 0), next);
    EXPECT_EQ(ChipAt(0, 1), nullptr);
    EXPECT_EQ(next->CurrentCell(), CellAt(0, 0));
    ASSERT_TRUE(SettleBoard(120));
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::RedChip);
}

}  // namespace
}  // namespace Quorvane::BoardTesting
