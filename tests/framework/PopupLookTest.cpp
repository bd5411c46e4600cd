// A popup opens and closes for the eye without moving a gameplay frame: shown and hidden in the
// frame asked, growing and fading in over its frames, an untouchable afterimage fading out.
#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "framework/AbstractPopup.h"
#include "framework/PlayerSettings.h"
#include "framework/PopupLook.h"

namespace Quorvane {
namespace {

// Adds nothing of its own, so the behaviour seen here comes from what it inherits.
struct LookedPopup : AbstractPopup {};

// Builds a popup with a canvas group, and a panel holding one button below it. The members are
// handles because closing destroys these objects, and a handle can still be tested afterwards.
class PopupLookTest : public Testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The extra parent matters on closing: the afterimage appears there, beside the popup that
        // is destroyed.
        GameObject* root = GameObject::Create("Popup", GameObject::Create("Popups"));
        group = root->AddComponent<CanvasGroup>();
        panel = GameObject::Create(PopupLook::PANEL_NAME, root);
        panel->SetLocalScale({1.5f, 1.5f, 1});  // the panel's size for the screen is where it ends
        button = GameObject::Create("Button", panel.Get())->AddComponent<Button>();
        popup = root->AddComponent<LookedPopup>();
    }
    void TearDown() override {
        PlayerSettings::SetReducedMotion(false);
        HeadlessTest::TearDown();
    }
    // Rounds to the nearest frame at 60 a second, so 0.1 s gives 6 whatever the float error.
    static constexpr int Frames(float seconds) { return static_cast<int>(seconds * 60 + 0.5f); }

    Handle<LookedPopup> popup;
    Handle<CanvasGroup> group;
    Handle<GameObject> panel;
    Handle<Button> button;
};

TEST_F(PopupLookTest, OpeningGrowsAndFadesInOverItsFramesAndEndsAtFullScaleAndOpacity) {
    popup->Show();
    EXPECT_TRUE(popup->gameObject()->activeSelf()) << "shown in the frame it was asked for";
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.5f * PopupLook::SMALL_SCALE);
    EXPECT_GT(group->alpha, 0) << "its buttons take touches from the first frame";
    EXPECT_LT(group->alpha, 0.1f);
    Step(Frames(PopupLook::OPEN_SECONDS) / 2);
    EXPECT_GT(panel->localScale().x, 1.5f * PopupLook::SMALL_SCALE);
    // Taking the half away from the total keeps odd counts right: of 15 frames, 7 were stepped and
    // 7 more follow, which leaves the last one.
    Step(Frames(PopupLook::OPEN_SECONDS) - Frames(PopupLook::OPEN_SECONDS) / 2 - 1);
    EXPECT_NE(panel->localScale().x, 1.5f) << "one frame before the end it still moves";
    Step(2);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(panel->localScale().y, 1.5f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(PopupLookTest, ClosingHidesAtOnceAndLeavesAnAfterimageThatTakesNoTouchAndGoes) {
    popup->Show();
    Step(Frames(PopupLook::OPEN_SECONDS) + 1);
    GameObject* popups = popup->gameObject()->parent();
    const Handle<GameObject> root(popup->gameObject());
    popup->Hide();
    EXPECT_FALSE(root->activeSelf()) << "hidden in the frame it was asked for";
    Step();
    EXPECT_FALSE(root) << "and destroyed after use at the frame's end, as it always was";
    GameObject* image = popups->children().back().get();
    ASSERT_EQ(image->name(), PopupLook::AFTERIMAGE_NAME);
    // The panel itself was moved under the afterimage, not copied, so its disabled button is the
    // one the popup had.
    EXPECT_EQ(panel->parent(), image);
    EXPECT_FALSE(button->enabled());
    const Handle<GameObject> afterimage(image);
    Step(Frames(PopupLook::CLOSE_SECONDS) / 2);
    ASSERT_TRUE(afterimage);
    EXPECT_LT(afterimage->GetComponent<CanvasGroup>()->alpha, 1);
    // With the half already stepped this runs past the end of the fade; the panel goes together
    // with its new parent.
    Step(Frames(PopupLook::CLOSE_SECONDS) + 1);
    EXPECT_FALSE(afterimage);
    EXPECT_FALSE(panel);
}

TEST_F(PopupLookTest, ReducedMotionOnlyFadesInShortly) {
    PlayerSettings::SetReducedMotion(true);
    popup->Show();
    // Full size from the start: only the opacity changes, and it is complete within 7 frames.
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.5f);
    Step(Frames(0.1f) + 1);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.5f);
}

}  // namespace
}  // namespace Quorvane
