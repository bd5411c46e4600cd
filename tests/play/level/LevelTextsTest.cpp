// The level's own texts come from the string table in the player's language.
#include <gtest/gtest.h>

#include "../../board/BoardFixture.h"
#include "LevelScenario.h"
#include "engine/GameObject.h"
#include "framework/LocalizationManager.h"
#include "framework/LocalizationText.h"
#include "framework/TableManager.h"
#include "play/level/IngameUIManager.h"
#include "play/level/PopupGameClear.h"
#include "play/level/PopupGameStartSlide.h"

namespace Quorvane::LevelTesting {
namespace {

// Plays a one-move level per language and compares labels on the HUD, the start slide and the
// clear popup with the expected words. TextOf prefers a LocalizationText over a plain Text and
// returns a marker string when object or text is missing, so a wrong path shows up as a readable
// mismatch. The language override sits in the shared LocalizationManager, so it is set before each
// StartLevel and reset in TearDown.
std::string TextOf(const GameObject* object) {
    if (!object) return "<none>";
    if (const auto* text = object->GetComponent<LocalizationText>()) return text->GetText();
    if (const auto* text = object->GetComponent<Text>()) return text->text;
    return "<no text>";
}

class LevelTextsTest : public LevelScenarioTest {
protected:
    // Resetting here also covers a test body that a failed ASSERT leaves early.
    void TearDown() override {
        LocalizationManager::Instance().ResetForTesting();
        LevelScenarioTest::TearDown();
    }
};

TEST_F(LevelTextsTest, TheHudAndThePopupsSpeakThePlayersLanguage) {
    struct Case {
        SystemLanguage language;
        const char* moves;
        const char* goals;
        const char* claim;
    };
    for (const Case& c : {Case{SystemLanguage::English, "Moves", "Goals", "Claim"},
                          Case{SystemLanguage::Korean, "이동", "목표", "받기"}}) {
        SCOPED_TRACE(c.moves);
        LocalizationManager::Instance().OverrideForThisRun(c.language);
        // Three reds are asked for with one move: the swap below turns "rryr" into "rrry", which
        // meets the goal.
        StartLevel(BoardTesting::Picture({"gcyb", "cybg", "rryr"}), "BA.C1:3", 1);
        GameObject* hud = IngameUIManager::Existing()->gameObject();
        EXPECT_EQ(TextOf(hud->Find("Panel/TxtMoves")), c.moves);
        EXPECT_EQ(TextOf(hud->Find("Panel/TxtLevel")).rfind("Lv.", 0), 0u);  // the same mark in every language
        // Checked before WaitForPlay, which steps past the start sequence.
        ASSERT_TRUE(StepUntil([&] { return Shown<PopupGameStartSlide>() != nullptr; }, 120));
        EXPECT_EQ(TextOf(Shown<PopupGameStartSlide>()->slidePanel->Find("Title")), c.goals);

        WaitForPlay();
        Swap({2, 0}, {3, 0});
        ASSERT_TRUE(StepUntil([&] { return Shown<PopupGameClear>() != nullptr; }, 1200));
        EXPECT_EQ(TextOf(Shown<PopupGameClear>()->btnClaim->gameObject()->Find("Label")), c.claim);
        session.reset();
        Step(2);
    }
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace Quorvane::LevelTesting
