// The window backend on SDL's dummy video driver: input as the engine receives it, window
// resizing, the remembered window size, the fullscreen keys, the game's keys and controllers, and the
// message box's answer.
#ifdef QUORVANE_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/MouseButtonOwner.h"
#include "backends/sdl/SdlBackend.h"
#include "backends/sdl/WindowSize.h"
#include "engine/Log.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/PlayerPrefs.h"

namespace Quorvane {
namespace {

TEST(WindowSize, AFirstStartFitsTheDesignSizeInto90PercentOfASmallerDisplayAndARememberedOneIntoIt) {
    const struct {
        Size2i usable;
        std::optional<Size2i> remembered;
        Size2i opened;
    } cases[] = {
        {{1920, 1080}, {}, {1136, 640}},
        {{1136, 640}, {}, {1136, 640}},
        {{720, 1280}, {}, {648, 365}},   // a portrait display: the width decides
        {{1280, 600}, {}, {958, 540}},   // a short one: the height
        {{0, 0}, {}, {1136, 640}},       // the display would not say
        {{1920, 1080}, Size2i{1600, 900}, {1600, 900}},
        {{1280, 800}, Size2i{1600, 900}, {1280, 800}},
        {{1280, 800}, Size2i{300, 900}, {300, 800}},
    };
    for (const auto& c : cases) {
        const Size2i opened = OpeningWindowSize({c.remembered, false}, c.usable);
        EXPECT_EQ(opened, c.opened) << c.usable.width << " x " << c.usable.height << " gave " << opened.width
                                    << " x " << opened.height;
    }
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        EngineLog::SetSink([this](const std::string& m) { errors_.push_back(m); });
        PlayerPrefs::SetStore(std::make_unique<MemoryKeyValueStore>());
        Open(false);
    }
    void TearDown() override {
        backend_.reset();
        PlayerPrefs::SetStore(std::make_unique<MemoryKeyValueStore>());
        EngineLog::SetSink(nullptr);
    }
    // A window of its own size, or the player's, which remembers its size in PlayerPrefs.
    void Open(bool remembered) {
        backend_.reset();
        SdlWindowSettings settings;
        settings.artFolder = std::string(QUORVANE_SOURCE_DATA) + "/art";
        settings.remembered = remembered;
        backend_ = SdlBackend::Create(settings);
        ASSERT_TRUE(backend_) << (errors_.empty() ? "" : errors_.back());
        Poll();  // whatever the window said about itself on opening
    }

    std::vector<PointerEvent> Poll() {
        std::vector<PointerEvent> events;
        bool quit = false;
        backend_->PollEvents(events, quit);
        quit_ = quit;
        return events;
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x, e.button.y = y;
        }
        Push(e);
    }
    void Key(SDL_Keycode key, Uint16 mod, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        Push(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        Push(e);
    }

    std::unique_ptr<SdlBackend> backend_;
    std::vector<std::string> errors_;
    bool quit_ = false;
};

TEST_F(SdlBackendTest, TheMouseArrivesInLogicalPixelsFromTheLowerLeftCorner) {
    EXPECT_EQ(backend_->ScreenSize().width, 1136);
    EXPECT_EQ(backend_->ScreenSize().height, 640);
    Mouse(SDL_MOUSEMOTION, 10, 20);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 40);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 40, 0, SDL_BUTTON_RIGHT);  // not the game's button
    Mouse(SDL_MOUSEBUTTONUP, 120, 600);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // made up by SDL for a finger
    const auto events = Poll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Move);
    // SDL counts y downwards and the engine upwards: 640 - 20 = 620.
    EXPECT_EQ(events[0].position, (Vec2{10, 620}));
    EXPECT_EQ(events[1].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(events[1].position, (Vec2{100, 600}));
    EXPECT_FALSE(events[1].isTouch);
    EXPECT_EQ(events[2].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(events[2].position, (Vec2{120, 40}));
}

// A click the player makes while moving quickly onto the development tools' panel: the game saw
// the press, the tools want the release. Were the tools to take it, the game would go on holding
// the press and swallow the player's next click as its release.
TEST(MouseButtonOwner, APressTheGameSawEndsInTheGameAndThePanelKeepsItsOwnClicks) {
    const struct {
        bool press, gameHolds, toolsWant, gameTakes;
    } cases[] = {
        {true, false, false, true},    // a press on the game
        {true, false, true, false},    // a press on the panel
        {true, true, false, false},    // a second press without a release between
        {false, true, false, true},    // the release of the game's press
        {false, true, true, true},     // ... over the panel
        {false, false, true, false},   // the release of the panel's press
        {false, false, false, false},  // a release whose press nobody saw
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameTakesMouseButton(c.press, c.gameHolds, c.toolsWant), c.gameTakes)
            << "press " << c.press << ", game holds " << c.gameHolds << ", tools want " << c.toolsWant;
}

TEST_F(SdlBackendTest, FingersGetSmallIdsTheirPhasesAndACancelWhenTheWindowLosesFocus) {
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.75f);
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.75f);
    Finger(SDL_FINGERMOTION, 1234, 0.1f, 0.1f);  // a finger we never saw go down
    Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f);      // takes the id the first finger left
    auto events = Poll();
    ASSERT_EQ(events.size(), 5u);
    const PointerEvent::Kind kinds[] = {PointerEvent::Kind::Down, PointerEvent::Kind::Down,
                                        PointerEvent::Kind::Move, PointerEvent::Kind::Up,
                                        PointerEvent::Kind::Down};
    // Finger 9001 gets 0 and finger 7 gets 1; once 9001 lifts, 0 is free again and goes to finger
    // 42.
    const int ids[] = {0, 1, 0, 0, 0};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, kinds[i]) << i;
        EXPECT_EQ(events[i].fingerId, ids[i]) << i;
        EXPECT_TRUE(events[i].isTouch);
    }
    // 0.25 * 1136 = 284 across, and (1 - 0.25) * 640 = 480 up.
    EXPECT_EQ(events[0].position, (Vec2{284, 480}));
    EXPECT_EQ(events[2].position, (Vec2{568, 160}));
    EXPECT_EQ(events[4].position, (Vec2{0, 0}));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    events = Poll();
    ASSERT_EQ(events.size(), 2u);  // fingers 1 and 0 are still down
    for (const PointerEvent& e : events) EXPECT_EQ(e.kind, PointerEvent::Kind::Cancel);
}

TEST_F(SdlBackendTest, AResizedWindowChangesTheScreenAndTheFrameFollows) {
    SDL_SetWindowSize(backend_->window(), 800, 800);
    Poll();
    EXPECT_EQ(backend_->ScreenSize().width, 800);
    EXPECT_EQ(backend_->ScreenSize().height, 800);
    Renderer* renderer = backend_->renderer();
    ASSERT_TRUE(renderer);
    renderer->Begin(Color::Black());
    renderer->End();
    EXPECT_EQ(backend_->drawing().pixelScale(), (Vec2{1, 1}));
    // a narrow window: pictures are rasterised for the design width
    EXPECT_FLOAT_EQ(backend_->drawing().pictures().rasterScale(), 0.75f);
}

// What the store may hold of the window, and what the player's window makes of it.
TEST_F(SdlBackendTest, TheRememberedSizeAndFullscreenAreUsedAndADamagedOneIsRefusedWithALogLine) {
    const Size2i first = FirstWindowSize({1024, 768});  // the dummy driver's display
    struct Stored {
        const char* key;
        int number;
        const char* text;  // stored as text instead when set
    };
    const struct {
        const char* what;
        std::vector<Stored> stored;
        Size2i opened;
        bool fullscreen;
        bool logged;
    } cases[] = {
        {"nothing", {}, first, false, false},
        {"a size", {{"windowWidth", 800, nullptr}, {"windowHeight", 600, nullptr}}, {800, 600}, false, false},
        {"a size, fullscreen",
         {{"windowWidth", 800, nullptr}, {"windowHeight", 600, nullptr}, {"windowFullscreen", 1, nullptr}},
         {800, 600},
         true,
         false},
        {"larger than the display", {{"windowWidth", 3000, nullptr}, {"windowHeight", 2000, nullptr}}, {1024, 768},
         false, false},
        {"0 x 0", {{"windowWidth", 0, nullptr}, {"windowHeight", 0, nullptr}}, first, false, true},
        {"90000 wide", {{"windowWidth", 90000, nullptr}, {"windowHeight", 600, nullptr}}, first, false, true},
        {"negative", {{"windowWidth", 800, nullptr}, {"windowHeight", -600, nullptr}}, first, false, true},
        {"a width of text", {{"windowWidth", 0, "wide"}, {"windowHeight", 600, nullptr}}, first, false, true},
        {"a width alone", {{"windowWidth", 800, nullptr}}, first, false, true},
        {"fullscreen 7", {{"windowFullscreen", 7, nullptr}}, first, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend_.reset();
        PlayerPrefs::SetStore(std::make_unique<MemoryKeyValueStore>());
        for (const Stored& s : c.stored)
            s.text ? PlayerPrefs::SetString(s.key, s.text) : PlayerPrefs::SetInt(s.key, s.number);
        errors_.clear();
        Open(true);
        EXPECT_EQ(backend_->windowedSize(), c.opened);
        EXPECT_EQ(backend_->fullscreen(), c.fullscreen);
        if (!c.fullscreen) {
            EXPECT_EQ(backend_->ScreenSize(), c.opened);
        }
        EXPECT_EQ(errors_.size(), c.logged ? 1u : 0u) << (errors_.empty() ? "" : errors_.front());
    }
}

TEST_F(SdlBackendTest, ThePlayersWindowSavesItsWindowedSizeAndFullscreenWhenClosed) {
    Open(true);
    SDL_SetWindowSize(backend_->window(), 700, 500);
    Poll();
    ASSERT_TRUE(backend_->ToggleFullscreen());
    backend_.reset();
    EXPECT_EQ(PlayerPrefs::GetInt(kWindowWidthKey), 700);
    EXPECT_EQ(PlayerPrefs::GetInt(kWindowHeightKey), 500);
    EXPECT_EQ(PlayerPrefs::GetInt(kWindowFullscreenKey), 1);

    Open(true);
    EXPECT_TRUE(backend_->fullscreen());
    ASSERT_TRUE(backend_->ToggleFullscreen());
    EXPECT_EQ(backend_->ScreenSize(), (Size2i{700, 500}));

    Open(false);  // another tool's window neither reads nor writes the player's
    EXPECT_EQ(backend_->ScreenSize(), kDesignSize);
    SDL_SetWindowSize(backend_->window(), 400, 300);
    Poll();
    backend_.reset();
    EXPECT_EQ(PlayerPrefs::GetInt(kWindowWidthKey), 700);
}

TEST_F(SdlBackendTest, F11AndAltEnterSwitchFullscreenAndTheScreenFollows) {
    const struct {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        bool switches;
    } cases[] = {
        {"F11", SDLK_F11, KMOD_NONE, 0, true},
        {"left Alt+Enter", SDLK_RETURN, KMOD_LALT, 0, true},
        {"right Alt+Enter", SDLK_RETURN, KMOD_RALT, 0, true},
        {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_LALT, 0, true},
        {"Enter alone", SDLK_RETURN, KMOD_NONE, 0, false},
        {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, 0, false},
        {"Alt+F10", SDLK_F10, KMOD_LALT, 0, false},
        {"F11 held down", SDLK_F11, KMOD_NONE, 1, false},
    };
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(backend_->fullscreen());
        Key(c.key, c.mod, c.repeat);
        Poll();
        EXPECT_EQ(backend_->fullscreen(), c.switches);
        if (!c.switches) continue;
        EXPECT_EQ(backend_->ScreenSize(), (Size2i{desktop.w, desktop.h}));
        Key(c.key, c.mod, c.repeat);
        Poll();
        EXPECT_FALSE(backend_->fullscreen());
        EXPECT_EQ(backend_->ScreenSize(), kDesignSize) << "leaving fullscreen gives the window its size back";
    }
}

TEST_F(SdlBackendTest, AMessageBoxThatCannotBeShownAnswersNoInTheNextFrame) {
    std::vector<bool> answers;
    backend_->ShowMessageBox("제목", "내려받을까요?", "예", "아니요",
                             [&](bool yes) { answers.push_back(yes); });
    EXPECT_TRUE(answers.empty()) << "the answer waits for the next frame";
    // The callback runs inside this poll, while answers, which it captures by reference, is still
    // in scope.
    Poll();
    EXPECT_EQ(answers, std::vector<bool>{false});
    Poll();
    EXPECT_EQ(answers.size(), 1u) << "an answer is given once";
    EXPECT_FALSE(errors_.empty()) << "the dummy driver has no message boxes, and that is logged";
}

TEST_F(SdlBackendTest, TheGamesKeysAndALostFocusArriveInOrderAndOtherKeysDoNot) {
    Key(SDLK_LEFT, KMOD_NONE);
    Key(SDLK_a, KMOD_NONE);
    Key(SDLK_KP_ENTER, KMOD_NONE);
    Key(SDLK_LEFT, KMOD_NONE, 1);  // the system's repeat
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.sym = SDLK_LEFT;
    Push(up);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Poll();
    std::vector<KeyEvent> keys;
    backend_->PollKeys(keys);
    const std::vector<KeyEvent> expected{{KeyEvent::Kind::Down, Key::Left, false},
                                         {KeyEvent::Kind::Down, Key::Return, false},
                                         {KeyEvent::Kind::Down, Key::Left, true},
                                         {KeyEvent::Kind::Up, Key::Left, false},
                                         {KeyEvent::Kind::FocusLost, Key::Escape, false}};
    EXPECT_EQ(keys, expected);
    keys.clear();
    backend_->PollKeys(keys);
    EXPECT_TRUE(keys.empty()) << "each event is handed over once";
}

// SDL's virtual controller stands in for a real one: plugged in while the game runs, its A button
// is Return, and pulled out with the button still down, the key goes up.
TEST_F(SdlBackendTest, AGameControllerPluggedInPlaysAsKeysAndLetsGoWhenPulledOut) {
    // The dummy driver's window never has the focus, and SDL keeps a pad's buttons from a game
    // in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    std::vector<KeyEvent> keys;
    auto poll = [&] {
        keys.clear();
        Poll();
        backend_->PollKeys(keys);
    };
    poll();  // the backend opens it
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickUpdate();
    poll();
    EXPECT_EQ(keys, (std::vector<KeyEvent>{{KeyEvent::Kind::Down, Key::Return, false}}));
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    poll();
    EXPECT_EQ(keys, (std::vector<KeyEvent>{{KeyEvent::Kind::Up, Key::Return, false}}));
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}

TEST_F(SdlBackendTest, ClosingTheWindowAsksTheGameToQuit) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    Poll();
    EXPECT_TRUE(quit_);
}

}  // namespace
}  // namespace Quorvane
#endif
