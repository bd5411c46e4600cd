/*
 * Turns pad buttons and stick tilt into key events, appended to the caller's vector. Directions
 * pass through Hold, which keeps one key and one repeat countdown per source; the d-pad and the
 * stick have separate slots, so both can hold a key at once. The other buttons sit in a list and
 * do not repeat. Advance runs the countdowns, and Release lifts whatever is still held.
 */
#include "platform/GamepadKeys.h"

#include <algorithm>
#include <cmath>

namespace Quorvane {
namespace {

Key KeyOf(PadButton button) {
    switch (button) {
        case PadButton::A: return Key::Return;
        case PadButton::B: return Key::Escape;
        case PadButton::Start: return Key::Escape;
        case PadButton::DpadLeft: return Key::Left;
        case PadButton::DpadRight: return Key::Right;
        case PadButton::DpadUp: return Key::Up;
        case PadButton::DpadDown: return Key::Down;
    }
    return Key::Escape;
}

bool IsDirection(PadButton button) {
    return button == PadButton::DpadLeft || button == PadButton::DpadRight || button == PadButton::DpadUp ||
           button == PadButton::DpadDown;
}

}  // namespace

void GamepadKeys::Hold(Held& held, std::optional<Key> key, std::vector<KeyEvent>& out) {
    // The stick reports the same direction many times while tilted; returning here keeps its
    // countdown running instead of restarting it.
    if (held.key == key) return;
    if (held.key) out.push_back({KeyEvent::Kind::Up, *held.key, false});
    held.key = key;
    held.untilRepeat = kRepeatDelay;
    if (key) out.push_back({KeyEvent::Kind::Down, *key, false});
}

void GamepadKeys::Button(PadButton button, bool down, std::vector<KeyEvent>& out) {
    if (IsDirection(button)) {
        // The last direction pressed counts; letting go of another one changes nothing.
        if (down)
            Hold(dpad_, KeyOf(button), out);
        else if (dpad_.key == KeyOf(button))
            Hold(dpad_, std::nullopt, out);
        return;
    }
    const bool held = std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end();
    if (down == held) return;
    if (down)
        buttons_.push_back(button);
    else
        std::erase(buttons_, button);
    out.push_back({down ? KeyEvent::Kind::Down : KeyEvent::Kind::Up, KeyOf(button), false});
}

void GamepadKeys::Stick(float x, float y, std::vector<KeyEvent>& out) {
    std::optional<Key> key;
    // A tilt of exactly the dead zone gives no key. Ties go to the horizontal axis: (0.6, 0.6) is
    // Right, (0.2, -0.7) is Down.
    if (std::max(std::abs(x), std::abs(y)) > kDeadZone) {
        if (std::abs(x) >= std::abs(y))
            key = x < 0 ? Key::Left : Key::Right;
        else
            key = y < 0 ? Key::Down : Key::Up;
    }
    Hold(stick_, key, out);
}

void GamepadKeys::Advance(double seconds, std::vector<KeyEvent>& out) {
    for (Held* held : {&dpad_, &stick_}) {
        if (!held->key) continue;
        held->untilRepeat -= seconds;
        // One repeat at most however long the poll took: a stalled frame does not fly the cursor off.
        if (held->untilRepeat <= 0) {
            out.push_back({KeyEvent::Kind::Down, *held->key, true});
            // Set afresh, so overshoot is dropped: with 0.1 s left, a 1 s poll sends one repeat
            // and the next is 0.15 s away.
            held->untilRepeat = kRepeatInterval;
        }
    }
}

void GamepadKeys::Release(std::vector<KeyEvent>& out) {
    Hold(dpad_, std::nullopt, out);
    Hold(stick_, std::nullopt, out);
    for (PadButton button : buttons_) out.push_back({KeyEvent::Kind::Up, KeyOf(button), false});
    buttons_.clear();
}

}  // namespace Quorvane
