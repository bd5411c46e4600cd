// Falls, slides, landings and what keeps a chip where it is.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "../BoardFixture.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/ToyMouse.h"
#include "board/rules/Generator.h"
#include "board/rules/GravityReactor.h"
#include "engine/GameObject.h"

namespace Quorvane::BoardTesting {
namespace {

using GravityTest = BoardTest;

TEST_F(GravityTest, AChipFallsTwoCellsWithoutStoppingAndKeepsItsSpeed) {
    Load(Picture({"r", "_", "_"}));
    Handle<Chip> chip = ChipAt(0, 2);
    const float top = chip->gameObject()->position().y;
    GravityFrame();
    EXPECT_EQ(ChipAt(0, 1), chip.Get());  // it belongs to the cell below as soon as it starts
    EXPECT_TRUE(chip->isDropping);
    float lastY = top;
    float lastSpeed = 0;
    int frames = 0;
    while (chip->isDropping && frames < 100) {
        const float y = chip->gameObject()->position().y;
        EXPECT_LE(y, lastY);
        EXPECT_GE(chip->dropSpeed, lastSpeed);  // never slows down between the two cells
        lastY = y;
        lastSpeed = chip->dropSpeed;
        GravityFrame();
        ++frames;
    }
    EXPECT_EQ(ChipAt(0, 0), chip.Get());
    EXPECT_EQ(chip->gameObject()->localPosition(), (Vec3{0, 0, 0}));
    // 112 units from 300 units/s, gaining 1000 units/s every second: 16 frames of 1/60 s.
    EXPECT_NEAR(frames, 16, 1);
    EXPECT_NEAR(lastSpeed, 300 + 1000 * 16 / 60.0f, 17.0f);
    EXPECT_EQ(chip->dropSpeed, 300.0f);  // back to the start speed once it rests
}

TEST_F(GravityTest, AFallNeverGoesFasterThanTheLimit) {
    Load(Picture({"r", "_", "_", "_", "_", "_", "_", "_", "_"}));
    Handle<Chip> chip = ChipAt(0, 8);
    float fastest = 0;
    for (int i = 0; i < 120; ++i) {
        GravityFrame();
        fastest = std::max(fastest, chip->dropSpeed);
    }
    EXPECT_EQ(fastest, 800.0f);
    EXPECT_EQ(ChipAt(0, 0), chip.Get());
    EXPECT_FALSE(chip->isDropping);
}

TEST_F(GravityTest, ADiagonalSlideNeverEntersACellThatWillBeFilledFromAbove) {
    // The red chip rests on a box; below-left is a hole, below-right is empty with a yellow chip two
    // cells above it. That cell is shadowed, so the red chip stays and the yellow one fills it.
    Load(Picture({"..y", ".r_", ".X_"}));
    EXPECT_TRUE(CellAt(2, 0)->gravityReactor->IsShadowedCell());
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(TypeAt(1, 1), BoardIngredient::RedChip);
    EXPECT_EQ(TypeAt(2, 0), BoardIngredient::YellowChip);
}

TEST_F(GravityTest, ADiagonalSlideIntoAnUnshadowedCellTiltsThePictureOnLanding) {
    Load(Picture({"_r", "_X"}));
    EXPECT_FALSE(CellAt(0, 0)->gravityReactor->IsShadowedCell());
    Handle<Chip> chip = ChipAt(1, 1);
    GravityFrame();
    EXPECT_EQ(ChipAt(0, 0), chip.Get());
    EXPECT_EQ(chip->markOfDiagonalMove, -1);
    // It moves along the diagonal at the full speed.
    const Vec3 before = chip->gameObject()->position();
    GravityFrame();
    const Vec3 after = chip->gameObject()->position();
    EXPECT_NEAR(before.x - after.x, before.y - after.y, 1e-3f);
    ASSERT_TRUE(StepUntil([&] { return !chip->isDropping; }, 60));
    // One frame after landing it is analysed and bounces: +3 degrees, then -1, then 0.
    Step(1);
    EXPECT_EQ(chip->markOfDiagonalMove, 0);
    GameObject* picture = chip->Picture();
    float highest = 0, lowestAfterPeak = 10;
    bool peaked = false;
    for (int i = 0; i < 24; ++i) {
        Step();
        const float angle = picture->localRotationZ();
        highest = std::max(highest, angle);
        if (angle > 2.9f) peaked = true;
        if (peaked) lowestAfterPeak = std::min(lowestAfterPeak, angle);
    }
    EXPECT_NEAR(highest, 3.0f, 0.05f);
    EXPECT_NEAR(lowestAfterPeak, -1.0f, 0.05f);
    EXPECT_NEAR(picture->localRotationZ(), 0.0f, 1e-4f);
    EXPECT_EQ(chip->gameObject()->localRotationZ(), 0.0f);  // only the picture turns
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "pt_sfx_ingame_block_drop"), 1);
}

TEST_F(GravityTest, AStraightLandingBouncesThePictureDownAndUp) {
    Load(Picture({"r", "_"}));
    Handle<Chip> chip = ChipAt(0, 1);
    GravityFrame();
    ASSERT_TRUE(StepUntil([&] { return !chip->isDropping; }, 60));
    Step(1);  // analysed; the bounce starts
    GameObject* picture = chip->Picture();
    // Down to -3 over 0.1 s, up to +1 over the next 0.1 s, back to 0.
    float lowest = 0, highestAfterLow = -10;
    for (int i = 0; i < 24; ++i) {
        Step();
        const float y = picture->localPosition().y;
        if (i < 6) lowest = std::min(lowest, y);
        if (i >= 6) highestAfterLow = std::max(highestAfterLow, y);
    }
    EXPECT_NEAR(lowest, -3.0f, 0.05f);
    EXPECT_NEAR(highestAfterLow, 1.0f, 0.05f);
    EXPECT_NEAR(picture->localPosition().y, 0.0f, 1e-4f);
    EXPECT_EQ(chip->gameObject()->localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(GravityTest, AGeneratorCellIsAlwaysShadowed) {
    Load(Picture({"S"}), "0,0,0,0,0,0,0,0");
    EXPECT_TRUE(CellAt(0, 0)->gravityReactor->IsShadowedCell());
}

TEST_F(GravityTest, ACellOutOfGravityTakesNoChipAndGeneratesNone) {
    Load(Picture({"S", "r", "_"}));
    CellAt(0, 0)->isGravity = false;
    CellAt(0, 2)->isGravity = false;
    CellAt(0, 2)->DestroyChip();  // the generator's own first chip, if any
    GravityFrame(30);
    EXPECT_EQ(TypeAt(0, 1), BoardIngredient::RedChip);
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    EXPECT_EQ(ChipAt(0, 2), nullptr);
    CellAt(0, 0)->isGravity = true;
    CellAt(0, 2)->isGravity = true;
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::RedChip);
    EXPECT_NE(ChipAt(0, 1), nullptr);
    EXPECT_NE(ChipAt(0, 2), nullptr);
}

TEST_F(GravityTest, ALandingChipIsMatchedOneFrameAfterItStops) {
    Load(Picture({"r__", "_rr"}));
    Handle<Chip> chip = ChipAt(0, 1);
    GravityFrame();
    while (chip->isDropping) {
        // While it falls nobody sees the match.
        EXPECT_FALSE(ChipAt(1, 0)->isPopping);
        GravityFrame();
    }
    EXPECT_FALSE(ChipAt(0, 0)->isPopping);  // it has just stopped
    GravityFrame();
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(ChipAt(x, 0)->isPopping) << x;
    EXPECT_EQ(IngameLink::ComboCount, 1);
    // A chip that starts popping does not bounce.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "pt_sfx_ingame_block_drop"), 0);
}

TEST_F(GravityTest, ChipsDroppingToTheRightMoveOneCellPerStep) {
    Load(Picture({"r___"}, {{'r', "TA.D1:BA.C1"}, {'_', "TA.D1"}}));
    Handle<Chip> chip = ChipAt(0, 0);
    GravityFrame();
    EXPECT_EQ(ChipAt(1, 0), chip.Get());
    Step();
    EXPECT_EQ(ChipAt(2, 0), chip.Get());
    EXPECT_EQ(chip->gameObject()->parent(), CellAt(2, 0)->gameObject());
    Step();
    EXPECT_EQ(ChipAt(3, 0), chip.Get());
    EXPECT_TRUE(chip->isDropping);
    Step();
    EXPECT_FALSE(chip->isDropping);  // the right edge: it lands
    EXPECT_EQ(ChipAt(3, 0), chip.Get());
}

TEST_F(GravityTest, FallingChipsThatEachWaitBehindTheNextRoundALoopLandInsteadOfWaitingForEver) {
    // Four full cells whose drop directions lead round a square, every chip still counting as
    // falling, as when a generator has just filled a round of slides: each would wait behind the
    // next for ever, and the board would never come to rest.
    Load(Picture({"ab", "cd"},
                 {{'a', "TA:BA.C4"}, {'b', "TA.D3:BA.C3"}, {'c', "TA.D1:BA.C1"}, {'d', "TA.D2:BA.C2"}}));
    const std::vector<std::pair<int, int>> round{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Chip*> chips;
    for (const auto& [x, y] : round) {
        chips.push_back(ChipAt(x, y));
        ChipAt(x, y)->isDropping = true;
    }
    for (const auto& [x, y] : round) CellAt(x, y)->gravityReactor->CheckDrop();
    EXPECT_TRUE(StepUntil([&] { return handler().IsStableBoard(); }, 10));
    for (size_t i = 0; i < round.size(); ++i) EXPECT_EQ(ChipAt(round[i].first, round[i].second), chips[i]) << i;
}

TEST_F(GravityTest, TwoCellsThatAreEachTheOthersDiagonalAreSlidDownOnly) {
    // The chip's cell drops right into a hole, so its diagonals are up-right and down-right; the
    // empty cell up-right drops down, and its diagonal down-left is the chip's cell. Slid up, the
    // chip would slide straight back down, and up again, for ever.
    Load(Picture({"._", "r."}, {{'r', "TA.D1:BA.C1"}}));
    Handle<Chip> chip = ChipAt(0, 0);
    for (int frame = 0; frame < 30; ++frame) GravityFrame();
    EXPECT_EQ(ChipAt(0, 0), chip.Get());
    EXPECT_EQ(ChipAt(1, 1), nullptr);
    EXPECT_TRUE(handler().IsStableBoard());
    // From the upper cell the slide down is taken.
    Load(Picture({".r", "_."}, {{'_', "TA.D1"}}));
    Handle<Chip> upper = ChipAt(1, 1);
    GravityFrame(60);
    EXPECT_EQ(ChipAt(0, 0), upper.Get());
    EXPECT_TRUE(handler().IsStableBoard());
}

TEST_F(GravityTest, AChipCarriedAboveTheCellItWasFallingUpIntoLandsOnIt) {
    // A fall's direction is fixed when it starts. A chip handed to a cell above it starts falling
    // up; carried past that cell meanwhile (a hand-over moving its picture), it must land there
    // rather than go on along that direction for ever.
    Load(Picture({"_", "g", "r"}));
    Handle<Chip> chip = ChipAt(0, 0);
    Cell* target = CellAt(0, 2);
    const Vec3 cellAt = target->gameObject()->position();
    target->SetChip(chip.Get());
    CellAt(0, 0)->ReleaseChip();
    chip->gameObject()->SetPosition(cellAt + Vec3{-20, -20, 0});
    chip->isDropping = true;
    target->gravityReactor->Drop();  // up and to the right, from where the chip is now
    chip->gameObject()->SetPosition(cellAt + Vec3{20, 20, 0});
    GravityFrame(60);
    EXPECT_TRUE(handler().IsStableBoard());
    EXPECT_FALSE(chip->isDropping);
    EXPECT_EQ(chip->gameObject()->localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(GravityTest, TheBoardIsNotStableWhileAnythingPopsSwapsRollsOrFalls) {
    Load(Picture({"rg"}));
    EXPECT_TRUE(handler().IsStableBoard());
    ChipAt(0, 0)->Pop();
    EXPECT_FALSE(handler().IsStableBoard());
    Step(11);
    EXPECT_FALSE(handler().IsStableBoard());
    Step(1);
    EXPECT_TRUE(handler().IsStableBoard());
    CellAt(1, 0)->isSwapping = true;
    EXPECT_FALSE(handler().IsStableBoard());
    CellAt(1, 0)->isSwapping = false;
    CellAt(1, 0)->isRolling = true;
    EXPECT_FALSE(handler().IsStableBoard());
    CellAt(1, 0)->isRolling = false;
    ChipAt(1, 0)->isDropping = true;
    EXPECT_FALSE(handler().IsStableBoard());
}

TEST_F(GravityTest, NewChipsEnterFromOutsideTheCellAndFadeIn) {
    Load(Picture({"S", "_"}), "20,0,0,0,0,0,0,0");
    Step();  // the generator's update makes the chip
    Chip* chip = ChipAt(0, 1);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->type, BoardIngredient::RedChip);
    EXPECT_TRUE(chip->isDropping);
    EXPECT_GT(chip->gameObject()->localPosition().y, 40.0f);  // a cell above, already moving in
    EXPECT_LT(chip->Sprite()->color.a, 0.2f);
    Step(3);
    EXPECT_GT(chip->Sprite()->color.a, 0.3f);
    EXPECT_LT(chip->Sprite()->color.a, 0.9f);
    Step(4);
    EXPECT_EQ(chip->Sprite()->color, Color::White());
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::RedChip);
    EXPECT_EQ(TypeAt(0, 1), BoardIngredient::RedChip);
}

TEST_F(GravityTest, AGeneratorWithToyMiceKeepsToTheLevelsLimits) {
    // At most two mice in the level and one at a time; the mouse weight drowns the colours.
    Load(Picture({"Z", "_", "_"}, {{'Z', "TA.S2"}}), "1,1,0,0,0,0,1,100000", "BF:2");
    ASSERT_TRUE(SettleBoard());
    const auto mice = [&] {
        int n = 0;
        for (int y = 0; y < 3; ++y) n += TypeAt(0, y) == BoardIngredient::ToyMouse ? 1 : 0;
        return n;
    };
    EXPECT_EQ(mice(), 1);
    EXPECT_EQ(TypeAt(0, 0), BoardIngredient::ToyMouse);
    EXPECT_EQ(level.totalGeneratedToyMouse, 1);
    // The mouse is collected: room for the second, and none after it.
    CellAt(0, 0)->DestroyChip();
    level.CountCollectedToyMouse();
    ASSERT_TRUE(SettleBoard());
    EXPECT_EQ(mice(), 1);
    EXPECT_EQ(level.totalGeneratedToyMouse, 2);
    for (int round = 0; round < 2; ++round) {
        for (int y = 0; y < 3; ++y)
            if (TypeAt(0, y) == BoardIngredient::ToyMouse) CellAt(0, y)->DestroyChip();
        level.CountCollectedToyMouse();
        ASSERT_TRUE(SettleBoard());
        EXPECT_EQ(mice(), 0);
    }
    EXPECT_EQ(level.totalGeneratedToyMouse, 2);
    EXPECT_TRUE(errors().empty());
}

TEST_F(GravityTest, AGeneratorWithoutColoursSaysSoOnceAndMakesNothing) {
    Load(Picture({"S", "_"}), "0,0,0,0,0,0,0,0");
    Step(10);
    EXPECT_EQ(ChipAt(0, 1), nullptr);
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(GravityTest, ResolvedChipsAreRefilledFromTheGeneratorAboveUntilNoMatchIsLeft) {
    Load(Picture({"S", "r", "r", "r"}), "0,20,20,0,0,0,0,0");
    handler().MatchSolution(CellAt(0, 1)->matchAnalyzer->AnalyzeMatchSolution(-1, -1));
    ASSERT_TRUE(SettleBoard());
    // Every cell is filled with the generator's colours and any cascade has played out.
    for (int y = 0; y < 4; ++y) {
        EXPECT_TRUE(TypeAt(0, y) == BoardIngredient::YellowChip || TypeAt(0, y) == BoardIngredient::GreenChip)
            << y;
        EXPECT_FALSE(CellAt(0, y)->matchAnalyzer->AnalyzeMatchSolution(-1, -1).has_value()) << y;
    }
}

}  // namespace
}  // namespace Quorvane::BoardTesting
