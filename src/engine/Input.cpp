/*
 * Turns queued pointer and key events into the per-frame state that the queries read, kept with
 * the current engine. BeginFrame and BeginKeys clear the last frame's presses and releases, take
 * events from the front of their queue and erase those; the rest wait for the next call. They stop
 * before a change that would hide an earlier one, so a press and release queued together show in
 * two successive frames.
 */
#include "engine/Input.h"
#include "engine/Engine.h"

#include <array>

namespace Quorvane {
namespace {

struct State {
    bool touchActive = false;
    Touch touch;
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    Vec2 mouse;
    bool lastWasTouch = false;
    std::array<bool, kKeyCount> keyHeld{}, keyDown{}, keyUp{};
    bool focusLost = false;
};

std::size_t Index(Key key) {
    return static_cast<std::size_t>(key);
}

State& state() {
    return Engine::current().Part<State>();
}

}  // namespace

int Input::touchCount() {
    return state().touchActive ? 1 : 0;
}
// The index is ignored, as one touch at most is tracked. The last touch stays stored after it
// ends, so touchCount tells whether it is current.
Touch Input::GetTouch(int) {
    return state().touch;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && state().mouseDown;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && state().mouseHeld;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && state().mouseUp;
}
Vec2 Input::mousePosition() {
    return state().mouse;
}
// Follows the input in use rather than the hardware: an accepted touch event sets it and a mouse
// event clears it, so the answer can change while running.
bool Input::touchSupported() {
    return state().lastWasTouch;
}

void Input::BeginFrame(std::vector<PointerEvent>& events) {
    State& s = state();
    s.mouseDown = s.mouseUp = false;
    // A finished touch stays readable for one frame with its final phase and is dropped here at
    // the start of the next.
    if (s.touchActive) {
        if (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled)
            s.touchActive = false;
        else
            s.touch.phase = TouchPhase::Stationary;
        s.touch.deltaPosition = {};
    }
    bool mouseChanged = false, touchChanged = false;
    std::size_t used = 0;
    for (; used < events.size(); ++used) {
        const PointerEvent& e = events[used];
        const bool transition = e.kind != PointerEvent::Kind::Move;
        if (e.isTouch) {
            // Stopping leaves this event queued. Touch and mouse have separate flags, so one
            // change of each fits in the same frame.
            if (transition && touchChanged) break;
            // Events skipped here still count as used and are erased with the rest.
            if (e.kind != PointerEvent::Kind::Down && !s.touchActive) continue;
            if (s.touchActive && e.kind != PointerEvent::Kind::Down && e.fingerId != s.touch.fingerId)
                continue;
            s.lastWasTouch = true;
            switch (e.kind) {
                case PointerEvent::Kind::Down:
                    if (s.touchActive) continue;  // only the first finger counts
                    s.touchActive = true;
                    s.touch = Touch{e.fingerId, e.position, {}, TouchPhase::Began};
                    break;
                case PointerEvent::Kind::Move:
                    // Several moves in one frame add up: from x 10 to 14 and then 19 gives a delta
                    // of 9.
                    s.touch.deltaPosition = s.touch.deltaPosition + (e.position - s.touch.position);
                    s.touch.position = e.position;
                    // A move right after the press keeps Began, so the start of the touch is still
                    // seen.
                    if (s.touch.phase == TouchPhase::Stationary) s.touch.phase = TouchPhase::Moved;
                    break;
                case PointerEvent::Kind::Up:
                    s.touch.position = e.position;
                    s.touch.phase = TouchPhase::Ended;
                    break;
                case PointerEvent::Kind::Cancel:
                    s.touch.phase = TouchPhase::Canceled;
                    break;
            }
            if (transition) touchChanged = true;
        } else {
            if (transition && mouseChanged) break;
            s.lastWasTouch = false;
            s.mouse = e.position;
            if (e.kind == PointerEvent::Kind::Down && !s.mouseHeld) {
                s.mouseHeld = s.mouseDown = true;
            } else if ((e.kind == PointerEvent::Kind::Up || e.kind == PointerEvent::Kind::Cancel) &&
                       s.mouseHeld) {
                s.mouseHeld = false;
                s.mouseUp = true;
            }
            // Set even when the press or release changed nothing, such as a second Down while
            // held.
            if (transition) mouseChanged = true;
        }
    }
    events.erase(events.begin(), events.begin() + static_cast<long>(used));
}

bool Input::GetKeyDown(Key key) {
    return state().keyDown[Index(key)];
}
bool Input::GetKey(Key key) {
    return state().keyHeld[Index(key)];
}
bool Input::GetKeyUp(Key key) {
    return state().keyUp[Index(key)];
}
bool Input::anyKeyDown() {
    const State& s = state();
    for (bool down : s.keyDown)
        if (down) return true;
    return false;
}
bool Input::focusLost() {
    return state().focusLost;
}
// Clears only the press, so later GetKeyDown calls this frame get false while GetKey still reports
// the key as held.
void Input::UseKeyDown(Key key) {
    state().keyDown[Index(key)] = false;
}

void Input::BeginKeys(std::vector<KeyEvent>& events) {
    State& s = state();
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.focusLost = false;
    // Tracked per key, so different keys can change together. For A down, B down, A up, the first
    // two are taken and A's release waits, along with everything behind it.
    std::array<bool, kKeyCount> changed{};
    bool anyChanged = false;
    std::size_t used = 0;
    for (; used < events.size(); ++used) {
        const KeyEvent& e = events[used];
        if (e.kind == KeyEvent::Kind::FocusLost) {
            // It releases every held key at once: it waits for a frame no key has changed in.
            if (anyChanged) break;
            for (std::size_t k = 0; k < s.keyHeld.size(); ++k)
                if (s.keyHeld[k]) s.keyUp[k] = true;
            s.keyHeld.fill(false);
            s.focusLost = true;
            // The break skips the loop's own increment; without this the event would stay queued
            // and be handled again next frame.
            ++used;
            break;
        }
        const std::size_t k = Index(e.key);
        if (k >= s.keyHeld.size()) continue;
        if (changed[k]) break;
        if (e.kind == KeyEvent::Kind::Down) {
            if (s.keyHeld[k] && !e.repeat) continue;  // a second report of a held key
            // A repeat event for a held key gets here too, so GetKeyDown is true again on each
            // repeat.
            s.keyHeld[k] = s.keyDown[k] = true;
        } else {
            if (!s.keyHeld[k]) continue;
            s.keyHeld[k] = false;
            s.keyUp[k] = true;
        }
        changed[k] = anyChanged = true;
    }
    events.erase(events.begin(), events.begin() + static_cast<long>(used));
}

void Input::Reset() {
    // Held keys and buttons are forgotten without a release being reported.
    state() = State{};
}

}  // namespace Quorvane
