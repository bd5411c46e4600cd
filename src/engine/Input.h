#pragma once
// The pointer as the game reads it during a frame: the first touch with its phase, or
// the left mouse button. Each frame sees at most one press and one release: events that
// arrive faster (a click within one frame) carry over to the next frame, so no tap is
// ever lost or seen half. Keys follow the same rule: each key changes at most once a frame.
#include <vector>

#include "engine/Math.h"
#include "platform/Input.h"

namespace Quorvane {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    // True when the pointer of the last event was a finger.
    static bool touchSupported();

    // --- keys (the keyboard, and a gamepad mapped onto the same keys)
    // Pressed this frame, or repeated by the system while held (a held arrow moves on).
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);  // held
    static bool GetKeyUp(Key key);
    static bool anyKeyDown();
    // The window lost the keyboard this frame (the held keys were released with it).
    static bool focusLost();
    // Takes this frame's press of the key: whoever reads it later in the frame sees none. The
    // buttons' focus takes the keys it acts on, so a popup's Escape does not reach the board too.
    static void UseKeyDown(Key key);

    // Engine: applies the events this frame can take and leaves the rest in the list.
    static void BeginFrame(std::vector<PointerEvent>& events);
    static void BeginKeys(std::vector<KeyEvent>& events);
    static void Reset();
};

}  // namespace Quorvane
