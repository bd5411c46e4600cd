/*
 * Folds queued pointer events into one touch and one mouse state per engine, which the getters
 * then read unchanged for the rest of the frame. BeginFrame first ages last frame's state, then
 * takes events in order until a second press or release of the same device turns up. That event
 * and all behind it stay queued, so their order is kept.
 */
#include "engine/Input.h"
#include "engine/Engine.h"

namespace Quorvane {
namespace {

struct State {
    bool touchActive = false;
    Touch touch;
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    Vec2 mouse;
    bool lastWasTouch = false;
};

State& state() {
    return Engine::current().Part<State>();
}

}  // namespace

int Input::touchCount() {
    return state().touchActive ? 1 : 0;
}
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
bool Input::touchSupported() {
    return state().lastWasTouch;
}

void Input::BeginFrame(std::vector<PointerEvent>& events) {
    State& s = state();
    s.mouseDown = s.mouseUp = false;
    // An ended touch stays readable for the whole frame in which it ended and is dropped only
    // here, at the start of the next.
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
            // A tap's Down and Up in one batch are split here: Down is taken now and Up opens the
            // next frame, so the game sees Began before Ended.
            if (transition && touchChanged) break;
            if (e.kind != PointerEvent::Kind::Down && !s.touchActive) continue;
            // Events of other fingers are used up without effect, as are those of a finger whose
            // Down was not taken.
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
                    // Moves add up within a frame: from x 10 to 14 and then 19 gives a delta of 9.
                    s.touch.deltaPosition = s.touch.deltaPosition + (e.position - s.touch.position);
                    s.touch.position = e.position;
                    // Began must survive a move in the same frame, or the game would miss the
                    // press.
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
            // Down and up flags are set only on a real change of the held state, so a repeated
            // press or a stray release reports nothing.
            if (e.kind == PointerEvent::Kind::Down && !s.mouseHeld) {
                s.mouseHeld = s.mouseDown = true;
            } else if ((e.kind == PointerEvent::Kind::Up || e.kind == PointerEvent::Kind::Cancel) &&
                       s.mouseHeld) {
                s.mouseHeld = false;
                s.mouseUp = true;
            }
            if (transition) mouseChanged = true;
        }
    }
    // Only the events passed over above are removed, including the ignored ones.
    events.erase(events.begin(), events.begin() + static_cast<long>(used));
}

void Input::Reset() {
    state() = State{};
}

}  // namespace Quorvane
