// The whole game on screens of every shape: a script's presses and swaps reach the lobby's
// buttons, the board, the HUD and a popup wherever the layout put them, and at a look in the
// middle of the run the lobby's buttons and the popup lie inside the safe area, over a background
// that covers the screen.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "ScreenShapes.h"
#include "app/headless/PointerGestures.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "framework/ScreenLayout.h"

namespace Quorvane::Testing {
namespace {

using Screen = ScreenShape;
constexpr const auto& kScreens = kScreenShapes;

// Looks at the scenes each frame, after the frame's input is in.
class WatchedBackend : public HeadlessBackend {
public:
    // Empty until a test sets it, and PollEvents then skips the call. What it captures by
    // reference must outlive the run that polls this backend.
    std::function<void()> everyFrame;
    void PollEvents(std::vector<PointerEvent>& events, bool& quit) override {
        HeadlessBackend::PollEvents(events, quit);
        if (everyFrame) everyFrame();
    }
};

// The object's position is taken as the centre of its size, and rotation is not considered. A size
// of 200 by 100 at scale 0.5 and position (10, 20) gives a corner at (-40, -5) and an extent of
// 100 by 50.
Rect Covered(const GameObject& object, Vec2 size) {
    const Vec2 scale = object.lossyScale();
    const Vec3 at = object.position();
    return {at.x - size.x * scale.x / 2, at.y - size.y * scale.y / 2, size.x * scale.x, size.y * scale.y};
}

// What the look found, one line per fault.
struct Look {
    // Each is set as its look begins, which keeps a look from being repeated and lets the test
    // tell "no faults" from "never looked".
    bool lobbySeen = false, popupSeen = false;
    // Faults are gathered instead of asserted on the spot, so the run plays on and the test prints
    // them all together at its end.
    std::vector<std::string> faults;

    void ExpectInside(const std::string& what, const Rect& inner, const Rect& outer) {
        if (!ScreenLayout::Inside(inner, outer)) faults.push_back(what + " is not inside");
    }
    void LookAtLobby(GameObject& root) {
        lobbySeen = true;
        const ScreenRects rects = ScreenLayout::Fitted();
        for (const char* name : {"btnPlay", "btnBuild", "btnCoin"}) {
            const std::optional<App::ButtonTarget> target = App::FindButton(name);
            if (!target) {
                // A missing button is noted and the loop goes on, so one fault does not hide those
                // of the other buttons.
                faults.push_back(std::string(name) + " cannot be touched");
                continue;
            }
            ExpectInside(name, Covered(*target->button->gameObject(), target->button->size), rects.safe);
        }
        const GameObject* picture = root.Find("Bg/Picture");
        const Image* image = picture ? picture->GetComponent<Image>() : nullptr;
        // One check serves both a missing object and an object without an Image, as image is null
        // in either case.
        if (!image) return faults.push_back("no lobby background");
        // The roles turn round here: the visible screen is the inner rectangle and the picture the
        // outer one. It is measured against visible, not safe, because the background must also
        // fill the margins outside the safe area.
        ExpectInside("the screen under the background", rects.visible, Covered(*picture, image->size));
    }
    void LookAtPopup(const App::ButtonTarget& claim) {
        popupSeen = true;
        const ScreenRects rects = ScreenLayout::Fitted();
        // Climbs from the claim button to the nearest object that has a "Dim" below it, which is
        // taken as the popup's root. Running out of parents leaves null, and that ends as the
        // missing panel fault.
        GameObject* popup = claim.button->gameObject();
        while (popup && !popup->Find("Dim")) popup = popup->parent();
        const GameObject* panel = popup ? popup->Find("Panel") : nullptr;
        const Image* image = panel ? panel->GetComponent<Image>() : nullptr;
        if (!image) return faults.push_back("no clear popup panel");
        ExpectInside("the clear popup", Covered(*panel, image->size), rects.safe);
    }
};

// WithParamInterface adds only GetParam, since GameFlowTest already brings the test base class.
class ScreenShapesGameTest : public GameFlowTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(ScreenShapesGameTest, PressesAndSwapsReachWhatTheScreenShows) {
    // Level 1 is won by its first move; the player has coins for a part of the car.
    UseLevel(1, "wide_level.json");
    // The car step starts at 3, so a build that went through shows as 4 in the record stored at
    // the end.
    StoreRecord(
        R"({"uid":"LocalUser","gid":1,"maxGid":45,"carid":1,"carstep":3,"charid":1,"coin":421,"name":"LocalUser"})");
    // Size and insets are set, and the callback attached, before the backend is moved into the
    // run; the pointer is empty afterwards.
    auto backend = std::make_unique<WatchedBackend>();
    backend->SetScreenSize(GetParam().size);
    backend->SetSafeArea(GetParam().insets);
    Look look;
    int lobbyFrames = 0, popupFrames = 0;
    // Captures the look and both counters by reference; they are locals of this test and outlast
    // the PlayOnBackend call.
    backend->everyFrame = [&] {
        const Scene* active = SceneManager::GetActiveScene();
        // Counts frames in a row, starting again at 0 whenever another scene is active. The lobby
        // is entered again after the win, and lobbySeen prevents a second look then.
        lobbyFrames = active && active->name() == "Lobby" ? lobbyFrames + 1 : 0;
        // Once everything has slid in.
        if (lobbyFrames == 150 && !look.lobbySeen)
            for (GameObject* root : active->GetRootGameObjects())
                if (root->name() == "Lobby") look.LookAtLobby(*root);
        const std::optional<App::ButtonTarget> claim = App::FindButton("btnClaim");
        popupFrames = claim ? popupFrames + 1 : 0;
        // A count of 90 means the button was found in this very frame, as an empty claim resets
        // the count to 0, so claim holds a value here.
        if (popupFrames == 90 && !look.popupSeen) look.LookAtPopup(*claim);
    };
    // The waits before btnPlay and before btnClaim give the frame counters time to reach 150 and
    // 90 while the lobby and the popup are still up. The second level is not played: it is left
    // through the options popup and its confirmation.
    const GameRunResult run = PlayOnBackend(std::move(backend), std::string(kToLobby) +
                                                                    "wait 3\n"
                                                                    "press btnBuild\n"
                                                                    "wait 1\n"
                                                                    "press btnPlay\n"
                                                                    "scene Game\n"
                                                                    "stable\n"
                                                                    "swap 10 0 11 0\n"
                                                                    "stable\n"
                                                                    "wait 2\n"
                                                                    "press btnClaim\n"
                                                                    "scene Lobby\n"
                                                                    "wait 3\n"
                                                                    "press btnPlay\n"
                                                                    "scene Game\n"
                                                                    "stable\n"
                                                                    "press BtnOption\n"
                                                                    "wait 0.5\n"
                                                                    "press btnExit\n"
                                                                    "press btnConfirm\n"
                                                                    "scene Lobby\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    const std::vector<nlohmann::json> turns = run.Events("turn");
    // Stops the test here if no turn was recorded, because front() below needs an element.
    ASSERT_FALSE(turns.empty());
    EXPECT_EQ(turns.front()["moves"], 19);  // the swap was the move that won the level
    EXPECT_NE(StoredRecord().find(R"("carstep":4)"), std::string::npos)
        << StoredRecord();  // Build was pressed
    const std::vector<std::string> scenes = run.Scenes();
    // One start for each press of btnPlay: the level that is won and the one that is left.
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Game:START"), 2) << ::testing::PrintToString(scenes);
    EXPECT_TRUE(look.lobbySeen && look.popupSeen);
    EXPECT_TRUE(look.faults.empty()) << ::testing::PrintToString(look.faults);
}

// Each shape becomes a test of its own, named after the shape; the names must be unique and hold
// only characters GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapesGameTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quorvane::Testing
