#pragma once
// A gamepad played as the keyboard: the d-pad or the left stick are the arrows, A is Return, B and
// Start are Escape (B cancels or closes, Start pauses, which in a level is what Escape does when
// nothing is picked). The game reads only keys, so every control means the same as its key.
//
// The stick counts once it is tilted past the dead zone, towards its stronger axis; a held
// direction (stick or d-pad) repeats as a held key does, first after kRepeatDelay, then every
// kRepeatInterval. A backend feeds it the controller's events and the real time between its
// polls, and hands the key events on. Several pads may play at once; each has its own mapper.
#include <optional>
#include <vector>

#include "platform/Input.h"

namespace Quorvane {

enum class PadButton : uint8_t { A, B, Start, DpadLeft, DpadRight, DpadUp, DpadDown };

class GamepadKeys {
public:
    static constexpr float kDeadZone = 0.5f;  // of the full tilt
    static constexpr double kRepeatDelay = 0.4;
    static constexpr double kRepeatInterval = 0.15;

    void Button(PadButton button, bool down, std::vector<KeyEvent>& out);
    // The left stick, each axis -1 .. 1, y up.
    void Stick(float x, float y, std::vector<KeyEvent>& out);
    // Real time passes: repeats of the held directions.
    void Advance(double seconds, std::vector<KeyEvent>& out);
    // The pad is gone: everything it held goes up.
    void Release(std::vector<KeyEvent>& out);

private:
    struct Held {
        std::optional<Key> key;
        double untilRepeat = 0;
    };
    void Hold(Held& held, std::optional<Key> key, std::vector<KeyEvent>& out);

    Held dpad_, stick_;
    std::vector<PadButton> buttons_;  // the buttons down
};

}  // namespace Quorvane
