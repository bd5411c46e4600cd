/*
 * Drives PopupManager through whole frames without a display and checks how popups are created,
 * stacked, shown, hidden and destroyed. The fixture registers small popup templates and records
 * errors, shown names, sound effects and busy-blocker calls in vectors that the tests compare. A
 * test shows a popup by class or name, sets callbacks on it, and calls Step wherever frame-end
 * destruction, input or animation has to take effect. Popups that may be destroyed on the way are
 * held by Handle, which turns false once the object is gone. The message box and the animated
 * popups are covered in sections of their own.
 */
#include "framework/PopupManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessTest.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/SortingLayers.h"
#include "engine/Templates.h"
#include "engine/Ui.h"
#include "framework/AnimatorPopup.h"
#include "framework/Debug.h"
#include "framework/LocalizationManager.h"
#include "framework/PopupCommon.h"
#include "framework/PopupShop.h"
#include "framework/PopupTemplates.h"
#include "framework/SoundManager.h"
#include "framework/TableManager.h"

namespace Quorvane {
namespace {

using E_Size = PopupCommon::E_Size;
using E_Button = PopupCommon::E_Button;

// Stand-ins for the game's popups, under names the manager knows.
struct PopupGameClear : AbstractPopup {
    // Counts awakenings, so a test can tell a reused popup, which stays at 1, from a clone made
    // again.
    int awoken = 0;
    void QuorvaneAwake() override {
        AbstractPopup::QuorvaneAwake();
        ++awoken;
    }
};
struct PopupGameFail : AbstractPopup {};
struct PopupGamePlay : AnimatorPopup {};  // no animator
struct PopupTutorial : AbstractPopup {};  // not among the manager's names

class PopupTest : public Testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Debug::SetConsoleSink([this](LogType type, const std::string& message, const std::string&) {
            // Keeps errors alone, so an empty vector at the end of a test does not rule out other
            // kinds of log message.
            if (type == LogType::Error) logged.push_back(message);
        });
        // Popups draw above everything else, as the game's start-up defines it.
        SortingLayers::Define({"Board", "UI", PopupTemplates::SORTING_LAYER});
        // The odd position, depth and scale are there to be seen after cloning: Show keeps x and y
        // at 30 and -20 but brings z to 0 and the scale to one.
        Templates::Register("PopupGameClear", [](GameObject& root) {
            PopupTemplates::AddDim(root);
            root.SetLocalPosition({30, -20, 5});
            root.SetLocalScale({2, 2, 2});
            root.AddComponent<PopupGameClear>();
        });
        Templates::Register("PopupGameFail", [](GameObject& root) {
            root.AddComponent<PopupGameFail>();
            root.SetActive(false);  // kept hidden until shown
        });
        Templates::Register("PopupGamePlay", [](GameObject& root) { root.AddComponent<PopupGamePlay>(); });
        Templates::Register("PopupTutorial", [](GameObject& root) { root.AddComponent<PopupTutorial>(); });
        Templates::Register("PopupGameStartSlide", [](GameObject&) {});  // lacks its component

        // One test switches this shared manager to Korean, so it is reset here and again in
        // TearDown to keep the language from reaching the next test.
        LocalizationManager::Instance().ResetForTesting();
        LocalizationManager::Instance().SetCurrentLanuage(SystemLanguage::English);
        TableManager::Instance()->LoadAllData([] {});

        PopupManager::AddShowListener([this](const std::string& name) { shown.push_back(name); });
        SoundManager::AddListener([this](SoundEvent e) {
            if (e.kind == SoundEvent::E_Kind::EFFECT) sounds.push_back(e.name);
        });
        // Calls are recorded as text in the order they come. std::to_string writes six decimals,
        // so a delay of 0.5 appears as "0.500000", and " picture" would be added if the flag were
        // set.
        PopupBusyBlocker::SetHandlers(
            [this](const std::string& reason, bool picture, float delay) {
                blocker.push_back("raise " + reason + (picture ? " picture " : " ") + std::to_string(delay));
            },
            [this](const std::string& reason) { blocker.push_back("lower " + reason); });

        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        manager = PopupManager::Instance();
    }
    void TearDown() override {
        LocalizationManager::Instance().ResetForTesting();
        HeadlessTest::TearDown();
    }

    // Presses and releases at the screen position of a world point. Each half gets its own Step,
    // so the two are handled in successive frames.
    void Tap(Vec3 world) {
        const Vec2 screen = camera->WorldToScreenPoint(world);
        backend().PointerDown(screen);
        Step();
        backend().PointerUp(screen);
        Step();
    }

    static std::string Label(const Handle<LocalizationText>& text) {
        return text ? text->GetText() : "<none>";
    }

    PopupManager* manager = nullptr;
    Camera* camera = nullptr;
    std::vector<std::string> logged;
    // Names in the order shown, with a repeat for a popup brought back to the top.
    std::vector<std::string> shown;
    std::vector<std::string> sounds;
    std::vector<std::string> blocker;
};

// --- showing by name

TEST_F(PopupTest, ShowingByNameClonesTheTemplateUnderTheManagerAndPutsItOnTop) {
    Handle<PopupGameClear> clear = manager->Show<PopupGameClear>();
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->assetName, "PopupGameClear");
    GameObject* object = clear->gameObject();
    EXPECT_EQ(object->parent(), manager->gameObject());
    EXPECT_EQ(object->localPosition(), (Vec3{30, -20, 0}));
    EXPECT_EQ(object->localScale(), Vec3::One());
    EXPECT_TRUE(clear->bNowShow);
    EXPECT_TRUE(manager->IsShow<PopupGameClear>());

    AbstractPopup* fail = manager->Show("PopupGameFail");
    ASSERT_NE(dynamic_cast<PopupGameFail*>(fail), nullptr);
    EXPECT_TRUE(fail->gameObject()->activeSelf()) << "its inactive template does not keep it hidden";
    EXPECT_EQ(manager->currentPopup(), fail);
    ASSERT_EQ(manager->popups().size(), 2u);
    EXPECT_EQ(manager->popups()[0].first, "PopupGameClear");
    EXPECT_EQ(manager->popups()[1].first, "PopupGameFail");

    // Showing a class again brings the same popup back to the top.
    EXPECT_EQ(manager->Show<PopupGameClear>(), clear.Get());
    EXPECT_EQ(manager->currentPopup(), clear.Get());
    EXPECT_EQ(manager->Get<PopupGameClear>(), clear.Get());
    // Still 1 after two Show calls, so the second reused the object, though the show listener was
    // told both times.
    EXPECT_EQ(clear->awoken, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"PopupGameClear", "PopupGameFail", "PopupGameClear"}));
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(PopupTest, ANameWithoutAPopupTemplateLogsAndYieldsNothing) {
    // The names fail for different reasons: PopupTutorial has a template but is not a name the
    // manager knows, PopupOutOfMoves is not registered in SetUp, PopupGameStartSlide has a
    // template without the component, and the last is empty.
    for (const char* name : {"PopupTutorial", "PopupOutOfMoves", "PopupGameStartSlide", ""}) {
        SCOPED_TRACE(name);
        logged.clear();
        EXPECT_EQ(manager->Show(name), nullptr);
        EXPECT_EQ(manager->Get(name), nullptr);
        // One error each from Show and Get: the failure is not remembered, so the second call
        // tries and reports again.
        ASSERT_EQ(logged.size(), 2u);
        if (std::string(name) == "PopupGameStartSlide")
            EXPECT_EQ(logged[0], "The template PopupGameStartSlide has no PopupGameStartSlide component");
        else
            EXPECT_EQ(logged[0], std::string(name) + "에 해당하는 프리팹이 없습니다");
    }
    EXPECT_EQ(manager->Show<PopupTutorial>(), nullptr);
    EXPECT_FALSE(manager->IsShow("PopupTutorial"));
    manager->Hide("PopupTutorial");
    manager->Remove("PopupTutorial");
    EXPECT_TRUE(manager->popups().empty());
    // No children remain even after PopupGameStartSlide, so a clone without its component is not
    // left under the manager.
    EXPECT_EQ(manager->gameObject()->childCount(), 0u);
    EXPECT_TRUE(shown.empty());
}

// --- callbacks and lifetime

TEST_F(PopupTest, ShowAndHideCallbacksRunOnceAndAreCleared) {
    // Get creates the popup without showing it, which leaves room to set the callbacks before the
    // first Show.
    PopupGameClear* clear = manager->Get<PopupGameClear>();
    ASSERT_NE(clear, nullptr);
    int showed = 0, hid = 0;
    clear->delegateOnShow = [&] { ++showed; };
    clear->delegateOnHide = [&] { ++hid; };

    manager->Show<PopupGameClear>();
    // The callback was cleared when it ran, so showing again does not run it a second time.
    manager->Show<PopupGameClear>();
    EXPECT_EQ(showed, 1);
    EXPECT_FALSE(clear->delegateOnShow);

    // Three ways of hiding in a row count as one, because the first has already cleared the
    // callback. The raw pointer stays usable throughout as no Step runs, and destruction waits for
    // the end of the frame.
    manager->Hide<PopupGameClear>();
    clear->Hide();
    clear->HideImmediately();
    EXPECT_EQ(hid, 1);
    EXPECT_FALSE(clear->delegateOnHide);
    EXPECT_FALSE(clear->bNowShow);
    EXPECT_FALSE(clear->gameObject()->activeSelf());
}

TEST_F(PopupTest, ADestroyAfterUsePopupIsRebuiltFreshOnTheNextShow) {
    Handle<PopupGameClear> first = manager->Show<PopupGameClear>();
    first->delegateOnHide = [] {};
    first->HideImmediately();
    EXPECT_TRUE(manager->popups().empty()) << "it left the registry as it went inactive";

    // Shown again in the same frame: a new clone, while the old one waits for the frame's end.
    first->delegateOnShow = [] {};
    // The registry entry went with the hide, so this Show has to build a new clone. The callback
    // just set on the old object must not turn up on it.
    Handle<PopupGameClear> second = manager->Show<PopupGameClear>();
    ASSERT_TRUE(second);
    EXPECT_NE(second.Get(), first.Get());
    EXPECT_FALSE(second->delegateOnShow);
    EXPECT_FALSE(second->delegateOnHide);
    EXPECT_EQ(second->awoken, 1);
    // The end of this frame destroys the old clone, which empties its handle and leaves the new
    // one registered.
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(manager->Get<PopupGameClear>(), second.Get());
}

TEST_F(PopupTest, TheNextPopupShowsOnceTheFirstHasHiddenBeforeItIsSwitchedOff) {
    // Creates the popup ahead of time. Its template is inactive and, unlike Show, preloading does
    // not switch it on.
    manager->PreloadAsync<PopupGameFail>();
    Handle<PopupGameFail> fail = manager->Get<PopupGameFail>();
    ASSERT_TRUE(fail);
    EXPECT_FALSE(fail->gameObject()->activeSelf()) << "a preloaded popup keeps its template's state";
    EXPECT_FALSE(manager->IsShow<PopupGameFail>());

    Handle<PopupGameClear> clear = manager->Show<PopupGameClear>();
    std::vector<std::string> order;
    clear->delegateOnHide = [&] { order.push_back("clear hidden"); };
    // Looks at the first popup at the moment the second is shown, which is how the test sees
    // whether the switch-off comes before or after.
    fail->delegateOnShow = [&] {
        order.push_back(clear->gameObject()->activeSelf() ? "fail shown, clear still on" : "fail shown late");
    };
    // Hiding runs in three steps: the popup's own hide callback, then the show of nextPopup, and
    // last the switch-off of its object. Anything run by the second popup's show can therefore
    // still find the first one active.
    clear->nextPopup = fail.Get();
    manager->Hide<PopupGameClear>();

    EXPECT_EQ(order, (std::vector<std::string>{"clear hidden", "fail shown, clear still on"}));
    EXPECT_TRUE(manager->IsShow<PopupGameFail>());
    EXPECT_FALSE(clear->gameObject()->activeSelf());
    EXPECT_EQ(shown, (std::vector<std::string>{"PopupGameClear", "PopupGameFail"}));
    Step();
    EXPECT_FALSE(clear);
}

// --- order and stacking

TEST_F(PopupTest, TheTopmostActivePopupIsTheLastAmongTheManagersChildren) {
    EXPECT_EQ(manager->currentPopup(), nullptr);
    AbstractPopup* clear = manager->Show<PopupGameClear>();
    AbstractPopup* fail = manager->Show<PopupGameFail>();
    EXPECT_EQ(manager->currentPopup(), fail);
    // Moving the popup among the manager's children is enough to change currentPopup, with no new
    // Show.
    manager->SetAsLastSibling<PopupGameClear>();
    EXPECT_EQ(manager->currentPopup(), clear);
    // The hidden popup was last, so the search has to fall back to the one before it.
    manager->HideImmediately<PopupGameClear>();
    EXPECT_EQ(manager->currentPopup(), fail);
    manager->HideImmediately<PopupGameFail>();
    EXPECT_EQ(manager->currentPopup(), nullptr);
}

TEST_F(PopupTest, HideAllHidesEveryActivePopupAtOnceWithoutAnimation) {
    manager->HideAll();  // nothing to hide
    Handle<PopupGameClear> clear = manager->Show<PopupGameClear>();
    Handle<PopupShop> shop = manager->Show<PopupShop>();
    ASSERT_TRUE(shop && clear);
    int hidden = 0;
    clear->delegateOnHide = [&] { ++hidden; };
    shop->delegateOnHide = [&] { ++hidden; };
    // The shop's show animation lasts 0.3 s, or 18 frames, so after 3 frames HideAll catches it
    // halfway.
    Step(3);
    manager->HideAll();
    EXPECT_EQ(hidden, 2);
    EXPECT_FALSE(clear->gameObject()->activeSelf());
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_TRUE(manager->popups().empty());
    // The interrupted animation had raised the blocker; if it were not lowered here, it would stay
    // raised with no popup left.
    EXPECT_EQ(blocker.back(), "lower POPUP_ANIMATION");
}

TEST_F(PopupTest, AShownPopupKeepsTouchesFromTheButtonsBeneathIt) {
    // A button of the screen under the popups, made after the popup manager.
    GameObject* below = GameObject::Create("PlayButton");
    auto* picture = below->AddComponent<Image>();
    // Even order 100 in the "UI" layer stays beneath the popups, since their layer is defined
    // later and the layer counts before the order within it.
    picture->SetSortingLayer("UI");
    picture->orderInLayer = 100;
    int pressed = 0;
    below->AddComponent<Button>()->AddListener([&] { ++pressed; });
    // A first tap without popups proves that the button answers at this point, so the later
    // silence is due to the popup.
    Tap({0, 0, 0});
    ASSERT_EQ(pressed, 1);

    PopupCommon* box = manager->Show<PopupCommon>();
    box->Set("Hello");
    Tap({0, 0, 0});      // the middle of the box: no button of the box there
    Tap({300, 250, 0});  // far outside the panel
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(manager->IsShow<PopupCommon>());

    // A popup on top covers the one below it too.
    int boxPresses = 0;
    box->Set(
        E_Size::SMALL, E_Button::OK, [&] { ++boxPresses; }, nullptr);
    manager->Show<PopupGameClear>();
    // The same point is tapped twice, first with PopupGameClear on top and then without it. The
    // second tap counting shows that the first was stopped by the upper popup and did not simply
    // miss.
    Tap(box->oneButton->gameObject()->position());
    EXPECT_EQ(boxPresses, 0);
    manager->HideImmediately<PopupGameClear>();
    Tap(box->oneButton->gameObject()->position());
    EXPECT_EQ(boxPresses, 1);

    // The press on the box's button also hid the box, so nothing covers the origin any more.
    Tap({0, 0, 0});
    EXPECT_EQ(pressed, 2) << "with the box gone the button beneath answers again";
}

// --- the message box

TEST_F(PopupTest, MessageBoxCallbacksGivenBeforeShowAreClearedAndAfterShowKept) {
    // Show discards callbacks set earlier, so a caller has to call Show first and Set afterwards.
    PopupCommon* box = manager->Get<PopupCommon>();
    int ran = 0;
    box->Set(
        E_Size::SMALL, E_Button::OK, [&] { ++ran; }, [&] { ++ran; });
    box = manager->Show<PopupCommon>();
    // Runs the button's handler directly, and neither counter moves because Show has dropped both
    // callbacks.
    box->OnOneButton();
    EXPECT_EQ(ran, 0);

    box = manager->Show<PopupCommon>();
    int one = 0, closed = 0;
    box->Set(
        E_Size::SMALL, E_Button::OK, [&] { ++one; }, [&] { ++closed; });
    box->oneButton->Click();
    EXPECT_EQ(one, 1);
    // Pressing a button runs that button's callback and not the close callback, though the box
    // goes away in both cases.
    EXPECT_EQ(closed, 0);
}

TEST_F(PopupTest, PressingAMessageBoxButtonHidesTheBoxBeforeItsCallbackRunsOnce) {
    struct Case {
        E_Button type;
        // A pointer to a member, so that the table can say which button of the box to press before
        // the box exists.
        Handle<Button> PopupCommon::*button;
        int expected[3];  // one, left, right
    };
    const std::vector<Case> cases{{E_Button::OK, &PopupCommon::oneButton, {1, 0, 0}},
                                  {E_Button::CANCEL_OK, &PopupCommon::leftButton, {0, 1, 0}},
                                  {E_Button::CANCEL_RETRY, &PopupCommon::rightButton, {0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        sounds.clear();
        logged.clear();
        Handle<PopupCommon> box = manager->Show<PopupCommon>();
        int runs[3] = {0, 0, 0};
        bool hiddenFirst = true;
        // Makes a callback that counts under one index. The index is copied because it is gone
        // once this lambda returns, while the counters are shared by reference.
        auto count = [&](int i) {
            return [&, i] {
                ++runs[i];
                // Once false it stays false, so a single callback run with the box still visible
                // fails the case.
                hiddenFirst = hiddenFirst && !manager->IsShow<PopupCommon>();
            };
        };
        // The overloads differ in their callbacks: a single button takes its own and the close
        // one, a pair takes left, right and close.
        if (c.type == E_Button::OK)
            box->Set(E_Size::LARGE, c.type, count(0), nullptr);
        else
            box->Set(E_Size::LARGE, c.type, count(1), count(2), nullptr);
        Button* button = (box.Get()->*c.button).Get();
        ASSERT_TRUE(button->gameObject()->activeInHierarchy());
        button->Click();
        button->Click();  // the box is hidden and the callback already spent
        EXPECT_EQ(runs[0], c.expected[0]);
        EXPECT_EQ(runs[1], c.expected[1]);
        EXPECT_EQ(runs[2], c.expected[2]);
        EXPECT_TRUE(hiddenFirst);
        EXPECT_TRUE(box) << "the message box is kept for the next use";
        // The button is clicked twice, so the check looks at the first sound and not at the whole
        // list.
        EXPECT_EQ(sounds.front(), "pt_sfx_common_button");
        EXPECT_TRUE(logged.empty()) << "the click has its clip: " << logged.front();
    }
}

TEST_F(PopupTest, TheCloseButtonPlaysTheButtonSoundHidesAndRunsOnCloseOnce) {
    PopupCommon* box = manager->Show<PopupCommon>();
    int closed = 0, hid = 0;
    box->Set(E_Size::SMALL, E_Button::OK, nullptr, [&] { ++closed; });
    box->delegateOnHide = [&] { ++hid; };
    box->closeButton->Click();
    // A second hide after the close button runs neither callback again and adds no sound, so the
    // button sound belongs to the press and not to hiding.
    box->Hide();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(hid, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{SoundName::button}));
    EXPECT_FALSE(manager->IsShow<PopupCommon>());
}

TEST_F(PopupTest, ATimedCloseHidesTheBoxAfterItsTimeLikeTheCloseButton) {
    Handle<PopupCommon> box = manager->Show<PopupCommon>();
    int closed = 0;
    // Passing a time in place of a button type gives a box without buttons that closes by itself.
    box->Set(E_Size::LARGE, 0.5f, [&] { ++closed; });
    EXPECT_EQ(box->currentButtonType(), E_Button::NONE);
    Step(29);  // 0.5 s of game time ends on the 30th frame after the wait begins
    EXPECT_TRUE(manager->IsShow<PopupCommon>());
    EXPECT_EQ(closed, 0);
    Step();
    EXPECT_FALSE(manager->IsShow<PopupCommon>());
    EXPECT_EQ(closed, 1);
    // The timed close plays the button sound too, although nothing was pressed.
    EXPECT_EQ(sounds, (std::vector<std::string>{SoundName::button}));

    // A timer of an earlier use does not close the next one.
    box = manager->Show<PopupCommon>();
    box->Set(E_Size::LARGE, 0.5f, [&] { ++closed; });
    Step(10);
    // The old timer has used 10 of its 30 frames. The 60 frames that follow would carry it well
    // past its end, so the box staying open shows that the new use cancelled it.
    manager->Show<PopupCommon>()->Set("Saved");
    Step(60);
    EXPECT_TRUE(manager->IsShow<PopupCommon>());
    EXPECT_EQ(closed, 1);
}

TEST_F(PopupTest, TheMessageBoxLayoutFollowsItsSizeAndButtonType) {
    struct Case {
        E_Size size;
        E_Button type;
        bool one, left, right;
        // Expected local positions. Rows without a button leave the last one empty, and it is not
        // compared there.
        Vec3 close, text, button;  // button: the single one, or the left one of a pair
    };
    const std::vector<Case> cases{
        {E_Size::SMALL, E_Button::NONE, false, false, false, {228.5f, 112.5f, 0}, {0, 10, 0}, {}},
        {E_Size::LARGE, E_Button::NONE, false, false, false, {215, 160, 0}, {0, 10, 0}, {}},
        {E_Size::SMALL, E_Button::OK, true, false, false, {228.5f, 112.5f, 0}, {0, 35, 0}, {0, -80, 0}},
        {E_Size::LARGE, E_Button::RETRY, true, false, false, {215, 160, 0}, {0, 35, 0}, {0, -125, 0}},
        {E_Size::SMALL,
         E_Button::CANCEL_OK,
         false,
         true,
         true,
         {228.5f, 112.5f, 0},
         {0, 35, 0},
         {-49, -65, 0}},
        {E_Size::LARGE, E_Button::CANCEL_RETRY, false, true, true, {215, 160, 0}, {0, 35, 0}, {-46, -110, 0}},
    };
    PopupCommon* box = manager->Show<PopupCommon>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.size));
        // The form with three callbacks is used for each row, including those with one button or
        // none, so the layout follows the type and not the overload.
        box->Set(c.size, c.type, nullptr, nullptr, nullptr);
        const bool small = c.size == E_Size::SMALL;
        EXPECT_EQ(box->smallObject->activeSelf(), small);
        EXPECT_EQ(box->largeObject->activeSelf(), !small);
        EXPECT_EQ(box->oneButton->gameObject()->activeSelf(), c.one);
        EXPECT_EQ(box->leftButton->gameObject()->activeSelf(), c.left);
        EXPECT_EQ(box->rightButton->gameObject()->activeSelf(), c.right);
        EXPECT_EQ(box->closeButton->gameObject()->localPosition(), c.close);
        EXPECT_EQ(box->descText->gameObject()->localPosition(), c.text);
        if (c.one) {
            EXPECT_EQ(box->oneButton->gameObject()->localPosition(), c.button);
        }
        if (c.left) {
            EXPECT_EQ(box->leftButton->gameObject()->localPosition(), c.button);
            // The right button stays at x = 51 in both sizes while the left one moves from -49 to
            // -46, so the pair is not mirrored about the centre. The height is that of the left
            // button, -65 or -110.
            EXPECT_EQ(box->rightButton->gameObject()->localPosition(),
                      (Vec3{51, small ? -65.0f : -110.0f, 0}));
        }
    }
    // A size or type outside the enumerations leaves the layout alone past what it can place.
    box->Set(static_cast<E_Size>(5), E_Button::OK, nullptr, nullptr);
    EXPECT_TRUE(box->largeObject->activeSelf());
    EXPECT_FALSE(box->oneButton->gameObject()->activeSelf());
    // Here the size is valid, so the frame and the close button are placed for SMALL before the
    // unknown type ends the work, and no single button appears.
    box->Set(E_Size::SMALL, static_cast<E_Button>(9), nullptr, nullptr);
    EXPECT_TRUE(box->smallObject->activeSelf());
    EXPECT_EQ(box->closeButton->gameObject()->localPosition(), (Vec3{228.5f, 112.5f, 0}));
    EXPECT_FALSE(box->oneButton->gameObject()->activeSelf());
}

TEST_F(PopupTest, MessageBoxLabelsComeFromTheStringTableInTheCurrentLanguage) {
    PopupCommon* box = manager->Show<PopupCommon>();
    box->Set(E_Size::SMALL, E_Button::CANCEL_RETRY, nullptr, nullptr, nullptr);
    EXPECT_EQ(Label(box->leftButtonText), "Cancel");
    EXPECT_EQ(Label(box->rightButtonText), "Retry");

    LocalizationManager::Instance().SetCurrentLanuage(SystemLanguage::Korean);
    // Set is called again after the language change, and the labels are read after that, so the
    // test does not depend on open boxes updating themselves.
    box->Set(E_Size::SMALL, E_Button::CANCEL_OK, nullptr, nullptr, nullptr);
    EXPECT_EQ(Label(box->leftButtonText), "취소");
    EXPECT_EQ(Label(box->rightButtonText), "확인");
    box->Set(E_Size::LARGE, E_Button::RETRY, nullptr, nullptr);
    EXPECT_EQ(Label(box->oneButtonText), "다시 하기");

    // The plain form: one OK button in the small frame with the text.
    box->Set("저장했습니다");
    EXPECT_EQ(box->currentButtonType(), E_Button::OK);
    EXPECT_TRUE(box->smallObject->activeSelf());
    EXPECT_EQ(Label(box->oneButtonText), "확인");
    EXPECT_EQ(Label(box->descText), "저장했습니다");
    // No button: the labels stay as they were.
    box->Set(E_Size::SMALL, 1.0f, nullptr);
    EXPECT_EQ(Label(box->oneButtonText), "확인");
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(PopupTest, SetTypeWiresTheButtonsItNames) {
    PopupCommon* box = manager->Show<PopupCommon>();
    std::vector<std::string> ran;
    // Set returns the box, so SetType can be chained to replace the text and callbacks. Its first
    // callback belongs to the right button and its second to the left, which is why OnRightButton
    // yields "ok".
    box->Set(E_Size::SMALL, E_Button::CANCEL_OK, nullptr, nullptr, nullptr)
        .SetType(
            "Quit?", [&] { ran.push_back("ok"); }, [&] { ran.push_back("cancel"); });
    EXPECT_EQ(Label(box->descText), "Quit?");
    box->OnRightButton();
    box = manager->Show<PopupCommon>();
    // With a single callback SetType wires the one button instead.
    box->SetType("Again?", [&] { ran.push_back("one"); });
    box->OnOneButton();
    EXPECT_EQ(ran, (std::vector<std::string>{"ok", "one"}));
}

// --- animated popups

TEST_F(PopupTest, AnAnimatedPopupWithoutAnimatorShowsAndHidesOneFrameLater) {
    Handle<PopupGamePlay> play = manager->Get<PopupGamePlay>();
    int showed = 0, hid = 0;
    play->delegateOnShow = [&] { ++showed; };
    play->delegateOnHide = [&] { ++hid; };
    manager->Show<PopupGamePlay>();
    // Even without an animator the show is completed in a later step, so the callback has not run
    // yet. The blocker, however, is raised at once.
    EXPECT_EQ(showed, 0);
    EXPECT_EQ(blocker, (std::vector<std::string>{"raise POPUP_ANIMATION 0.500000"}));
    Step();
    EXPECT_EQ(showed, 1);
    EXPECT_EQ(blocker.back(), "lower POPUP_ANIMATION");

    manager->Hide<PopupGamePlay>();
    // The two states part here: bNowShow drops as soon as hiding starts, while the object stays
    // active until hiding is complete.
    EXPECT_FALSE(play->bNowShow);
    EXPECT_TRUE(play->gameObject()->activeSelf());
    manager->Hide<PopupGamePlay>();  // already hiding: nothing more
    Step();
    EXPECT_EQ(hid, 1);
    EXPECT_FALSE(play) << "hidden in the routine phase and destroyed at the end of that frame";
    // Two pairs of raise and lower, one for showing and one for hiding. The repeated Hide added
    // none.
    EXPECT_EQ(blocker.size(), 4u);
}

TEST_F(PopupTest, TheShopCountsAsShownOnceItsShowAnimationHasPlayedThrough) {
    Handle<PopupShop> shop = manager->Get<PopupShop>();
    ASSERT_TRUE(shop && shop->animatorRoot);
    int showFrames = -1;
    int frames = 0;
    // Reads the loop's counter through a reference, so it keeps the number of the frame in which
    // the callback ran.
    shop->delegateOnShow = [&] { showFrames = frames; };
    manager->Show<PopupShop>();
    GameObject* panel = shop->animatorRoot->targetObject();
    // Show has already put the panel at the start of its animation, before any frame has passed.
    EXPECT_LT(panel->localScale().x, 1.0f);
    // The limit of 60 frames turns an animation that never ends into a failed check instead of an
    // endless loop. The counter goes up before Step, so the first frame is 1.
    while (showFrames < 0 && frames < 60) {
        ++frames;
        Step();
    }
    // 0.3 s on the 1/60 s step: 0.3 s have passed on the 18th frame, through on the first frame
    // after.
    EXPECT_EQ(showFrames, 19);
    EXPECT_NEAR(panel->localScale().x, 1.0f, 1e-3f);

    int hid = 0;
    shop->delegateOnHide = [&] { ++hid; };
    shop->buttonCancel->Click();
    EXPECT_EQ(sounds, (std::vector<std::string>{"pt_sfx_common_button"}));
    EXPECT_FALSE(shop->bNowShow);
    // 12 frames of 1/60 s make up the 0.2 s hide animation. As with showing, completion comes one
    // frame later, on the 13th.
    Step(12);  // 0.2 s
    EXPECT_EQ(hid, 0);
    Step();
    EXPECT_EQ(hid, 1);
    EXPECT_TRUE(manager->popups().empty());
    EXPECT_EQ(blocker, (std::vector<std::string>{"raise POPUP_ANIMATION 0.500000", "lower POPUP_ANIMATION",
                                                 "raise POPUP_ANIMATION 0.500000", "lower POPUP_ANIMATION"}));
}

}  // namespace
}  // namespace Quorvane
