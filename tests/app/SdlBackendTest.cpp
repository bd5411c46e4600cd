// The window backend on SDL's dummy video driver: input as the engine receives it, window
// resizing and the message box's answer.
#ifdef QUORVANE_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backends/sdl/SdlBackend.h"
#include "engine/Log.h"

namespace Quorvane {
namespace {

// Feeds hand-made SDL events to a backend opened on the dummy drivers and checks what a poll makes
// of them: pointer events, a new screen size, a message box answer or a request to quit. SetUp
// opens a fresh backend for each test and routes the engine log into errors_, which explains a
// failed opening. Mouse and Finger build events and Push queues them; Poll then drains the queue,
// so a test pushes first and polls after. TearDown closes the backend while the log sink is still
// in place.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The sink keeps a pointer to this fixture, so it must be gone before the fixture is.
        // TearDown sees to that even when the assertion below fails, because gtest runs it after a
        // failed SetUp too.
        EngineLog::SetSink([this](const std::string& m) { errors_.push_back(m); });
        SdlWindowSettings settings;
        settings.artFolder = std::string(QUORVANE_SOURCE_DATA) + "/art";
        backend_ = SdlBackend::Create(settings);
        ASSERT_TRUE(backend_) << (errors_.empty() ? "" : errors_.back());
        Poll();  // whatever the window said about itself on opening
    }
    void TearDown() override {
        // Closed before the sink is removed, so whatever it logs on the way out still lands in a
        // living errors_. Left to the destructor it would outlive that vector, as members die in
        // reverse order of declaration.
        backend_.reset();
        EngineLog::SetSink(nullptr);
    }

    std::vector<PointerEvent> Poll() {
        std::vector<PointerEvent> events;
        bool quit = false;
        backend_->PollEvents(events, quit);
        // Overwritten by each poll, so quit_ speaks for the latest one and forgets an earlier
        // request.
        quit_ = quit;
        return events;
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent answers 1 for a queued event, 0 for a filtered one and a negative number
        // on error. A failure here leaves this helper, not the test that called it.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the type decides which member is filled; the button argument is
        // ignored for a motion.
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
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // Fractions of the window from its upper left corner, 0 to 1, where the mouse uses pixels.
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
