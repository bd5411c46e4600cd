#include "content/NetworkLoading.h"

#include <gtest/gtest.h>

#include "HeadlessTest.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SortingLayers.h"
#include "engine/Templates.h"
#include "engine/Ui.h"
#include "framework/AnimatorPopup.h"
#include "framework/PopupManager.h"
#include "framework/PopupShop.h"
#include "framework/PopupTemplates.h"

namespace Quorvane {
namespace {

using E_Type = NetworkLoading::E_Type;
// A second caller's reason, as a network caller would have one.
constexpr auto kOther = static_cast<E_Type>(1);

class NetworkLoadingTest : public Testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        SortingLayers::Define({"Default", "UI", PopupTemplates::SORTING_LAYER});
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        loading = NetworkLoading::Instance();
    }
    void Tap(Vec3 world) {
        const Vec2 screen = camera->WorldToScreenPoint(world);
        backend().PointerDown(screen);
        Step();
        backend().PointerUp(screen);
        Step();
    }

    Camera* camera = nullptr;
    NetworkLoading* loading = nullptr;
};

TEST_F(NetworkLoadingTest, StartsHiddenAndStaysWhileAnyReasonIsRegistered) {
    EXPECT_FALSE(loading->IsShown());

    loading->ShowDelay(E_Type::POPUP_ANIMATION, false, 0);
    loading->ShowDelay(kOther, true, 0.5f);
    EXPECT_TRUE(loading->IsShown());
    EXPECT_FALSE(loading->IsImageShown());
    Step(20);  // a third of a second
    loading->Hide(kOther);
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_FALSE(loading->IsImageShown()) << "frame " << frame << ": the picture's caller has gone";
        Step();
    }
    EXPECT_TRUE(loading->IsShown()) << "the first reason is still registered";
    loading->Hide(kOther);  // no longer registered: nothing changes
    EXPECT_TRUE(loading->IsShown());
    loading->Hide(E_Type::POPUP_ANIMATION);
    EXPECT_FALSE(loading->IsShown());
}

TEST_F(NetworkLoadingTest, ThePictureFollowsTheReasonsThatWantIt) {
    // Delayed: shown on the frame the delay has passed, not before.
    loading->ShowDelay(kOther, true, 0.5f);
    Step(29);
    EXPECT_FALSE(loading->IsImageShown());
    Step(2);
    EXPECT_TRUE(loading->IsImageShown());

    // A new reason without picture hides it until the reasons are counted again on a hide.
    loading->ShowImmediately(E_Type::POPUP_ANIMATION, false);
    EXPECT_FALSE(loading->IsImageShown());
    loading->ShowImmediately(kOther, false);  // already registered: keeps wanting the picture
    EXPECT_EQ(loading->_dicCallee.at(kOther), true);
    loading->Hide(E_Type::POPUP_ANIMATION);
    EXPECT_TRUE(loading->IsImageShown()) << "the remaining reason wants it";

    loading->ShowImmediately(E_Type::POPUP_ANIMATION, true);
    EXPECT_TRUE(loading->IsImageShown());
    loading->HideAll();
    EXPECT_FALSE(loading->IsShown());
    EXPECT_TRUE(loading->_dicCallee.empty());
    loading->Hide(kOther);  // nothing registered: nothing happens
    EXPECT_FALSE(loading->IsShown());
}

TEST_F(NetworkLoadingTest, AnAnimatedPopupTakesNoTouchWhileItShowsOrHides) {
    NetworkLoading::InstallAsPopupBlocker();
    PopupManager* manager = PopupManager::Instance();
    Handle<PopupShop> shop = manager->Show<PopupShop>();
    ASSERT_TRUE(shop);
    const Vec3 cancel = shop->buttonCancel->gameObject()->position();
    EXPECT_TRUE(loading->IsShown());
    Tap(cancel);  // mid-animation: the cover takes it
    EXPECT_TRUE(shop && shop->bNowShow);
    ASSERT_TRUE(StepUntil([&] { return !loading->IsShown(); }, 60));
    EXPECT_FALSE(loading->IsImageShown());

    Tap(cancel);  // shown: the button answers and the hide animates behind the cover
    ASSERT_TRUE(shop);
    EXPECT_FALSE(shop->bNowShow);
    EXPECT_TRUE(loading->IsShown());
    ASSERT_TRUE(StepUntil([&] { return !shop; }, 60));
    EXPECT_FALSE(loading->IsShown());
}

}  // namespace
}  // namespace Quorvane
