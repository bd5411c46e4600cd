// The keys as the game reads them: one change per key and frame, so no press is lost or seen half;
// a gamepad's controls as the same keys; and the focus that Tab and the arrows move between buttons.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessTest.h"
#include "engine/Input.h"
#include "engine/KeyFocus.h"
#include "platform/GamepadKeys.h"

namespace Quorvane {
namespace {

using KeysTest = Testing::HeadlessTest;

// The backend queues events and a frame stops taking them at the first one that would change a key
// a second time. Space down lands on frame one; Space up must wait, and Left, queued behind it,
// waits too so that events keep their order. Both arrive on frame two.
TEST_F(KeysTest, APressAndReleaseWithinOneFrameAreSeenOnTwoFrames) {
    backend().KeyDown(Key::Space);
    backend().KeyUp(Key::Space);
    backend().KeyDown(Key::Left);  // after the release: it waits with it
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Left));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    Step();
    // GetKeyDown and GetKeyUp hold for a single frame, while GetKey stays true for as long as the
    // key is down, so Left still reads as held here.
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetKey(Key::Left));
}

// The focus loss queues behind the press, so frame one still shows Up going down and focusLost()
// stays false. Frame two reports the loss and the release together, though no KeyUp was ever sent,
// and frame three clears the flag.
TEST_F(KeysTest, LosingTheWindowReleasesEveryHeldKeyOnItsOwnFrame) {
    backend().KeyDown(Key::Up);
    backend().LoseFocus();
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Up));
    EXPECT_FALSE(Input::focusLost());
    Step();
    EXPECT_TRUE(Input::focusLost());
    EXPECT_TRUE(Input::GetKeyUp(Key::Up));
    EXPECT_FALSE(Input::GetKey(Key::Up));
    Step();
    EXPECT_FALSE(Input::focusLost());
}

TEST(KeyNames, AreSdlsNamesBothWays) {
    for (const char* name : {"Left", "Right", "Up", "Down", "Space", "Return", "Escape", "Tab", "F11"}) {
        const std::optional<Key> key = KeyFromName(name);
        // ASSERT rather than EXPECT: an unknown name must end the test before the empty optional
        // is dereferenced below.
        ASSERT_TRUE(key) << name;
        EXPECT_EQ(KeyName(*key), name);
    }
    // Lookup is case-sensitive, and a key without an entry gives an empty optional.
    EXPECT_FALSE(KeyFromName("space"));
    EXPECT_FALSE(KeyFromName("P"));
}

// --- the gamepad

struct PadStep {
    // The kind decides which fields count: Press and Release read button, Stick reads x and y,
    // Time reads seconds, and Unplug reads none.
    enum class Kind { Press, Release, Stick, Time, Unplug } kind;
    PadButton button = PadButton::A;
    float x = 0, y = 0;
    double seconds = 0;
};

// Each call starts with an empty list, so the result holds this step's events alone, in the order
// the pad emitted them.
std::vector<KeyEvent> Feed(GamepadKeys& pad, const PadStep& step) {
    std::vector<KeyEvent> out;
    switch (step.kind) {
        case PadStep::Kind::Press: pad.Button(step.button, true, out); break;
        case PadStep::Kind::Release: pad.Button(step.button, false, out); break;
        case PadStep::Kind::Stick: pad.Stick(step.x, step.y, out); break;
        case PadStep::Kind::Time: pad.Advance(step.seconds, out); break;
        case PadStep::Kind::Unplug: pad.Release(out); break;
    }
    return out;
}

TEST(GamepadKeys, TheControlsAreTheKeysTheGameReads) {
    using K = PadStep::Kind;
    constexpr auto Down = KeyEvent::Kind::Down;
    constexpr auto Up = KeyEvent::Kind::Up;
    struct Case {
        const char* what;
        std::vector<PadStep> before;
        PadStep step;
        std::vector<KeyEvent> keys;
    };
    // Positive x is right and positive y is up, so 0.9 against 0.1 holds Key::Right.
    const PadStep stickRight{K::Stick, {}, 0.9f, 0.1f};
    // The third value of an expected event marks a repeat. Order matters as well: a change of
    // direction releases the old arrow before pressing the new one. For repeats, 0.3 s held gives
    // nothing, and 0.11 s more, 0.41 s in total, gives one.
    const Case cases[] = {
        {"A is Return", {}, {K::Press, PadButton::A}, {{Down, Key::Return, false}}},
        {"B is Escape", {}, {K::Press, PadButton::B}, {{Down, Key::Escape, false}}},
        {"Start is Escape", {}, {K::Press, PadButton::Start}, {{Down, Key::Escape, false}}},
        {"A let go", {{K::Press, PadButton::A}}, {K::Release, PadButton::A}, {{Up, Key::Return, false}}},
        {"the d-pad is the arrows", {}, {K::Press, PadButton::DpadUp}, {{Down, Key::Up, false}}},
        {"another direction lets the first go", {{K::Press, PadButton::DpadUp}}, {K::Press, PadButton::DpadLeft},
         {{Up, Key::Up, false}, {Down, Key::Left, false}}},
        {"the stick inside the dead zone is nothing", {}, {K::Stick, {}, 0.4f, -0.3f}, {}},
        {"the stick's stronger axis counts", {}, {K::Stick, {}, -0.3f, -0.8f}, {{Down, Key::Down, false}}},
        {"the stick held on is no new press", {stickRight}, {K::Stick, {}, 1.0f, 0.0f}, {}},
        {"the stick back to the middle", {stickRight}, {K::Stick, {}, 0.1f, 0.0f}, {{Up, Key::Right, false}}},
        {"a held direction waits before it repeats", {stickRight}, {K::Time, {}, 0, 0, 0.3}, {}},
        {"then repeats", {stickRight, {K::Time, {}, 0, 0, 0.3}}, {K::Time, {}, 0, 0, 0.11},
         {{Down, Key::Right, true}}},
        {"once per poll however long it took", {stickRight}, {K::Time, {}, 0, 0, 2.0}, {{Down, Key::Right, true}}},
        {"a button does not repeat", {{K::Press, PadButton::A}}, {K::Time, {}, 0, 0, 2.0}, {}},
        {"unplugged, everything held goes up", {{K::Press, PadButton::B}, stickRight}, {K::Unplug},
         {{Up, Key::Right, false}, {Up, Key::Escape, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new pad for each case, so no held control or repeat timer carries over.
        GamepadKeys pad;
        // These steps only set up state; their events are dropped.
        for (const PadStep& step : c.before) Feed(pad, step);
        EXPECT_EQ(Feed(pad, c.step), c.keys);
    }
}

// --- the buttons' focus

TEST(KeyFocusNeighbour, AnArrowGoesToTheNearestButtonThatWay) {
    //   0 (100, 300)      1 (400, 310)
    //   2 (110, 100)                      3 (700, 90)
    const std::vector<Vec2> centres{{100, 300}, {400, 310}, {110, 100}, {700, 90}};
    struct Case {
        std::size_t from;
        FocusMove move;
        // Equal to from when no button lies that way, so the focus stays put.
        std::size_t to;
    };
    // Distance alone does not decide. From 2 going right, button 1 is closer (290 across, 210 up,
    // about 358 away) than button 3 (590 across, 10 down), yet 3 wins because it is nearly level.
    const Case cases[] = {
        {0, FocusMove::Right, 1}, {0, FocusMove::Down, 2}, {0, FocusMove::Left, 0}, {0, FocusMove::Up, 0},
        {2, FocusMove::Right, 3}, {2, FocusMove::Up, 0},   {3, FocusMove::Left, 2}, {1, FocusMove::Left, 0},
        {3, FocusMove::Up, 3},  // button 1 lies more to the side than up
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyFocus::Neighbour(centres, c.from, c.move), c.to)
            << "from " << c.from << " moving " << static_cast<int>(c.move);
}

}  // namespace
}  // namespace Quorvane
