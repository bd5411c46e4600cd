#pragma once
// Raw input events as a backend reports them. Pointer positions are screen pixels with the
// origin at the lower-left corner, y up.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace Quorvane {

struct PointerEvent {
    enum class Kind : uint8_t { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    Vec2 position;
    bool isTouch = false;  // a finger rather than the left mouse button
    int fingerId = 0;
};

// The keys the game reads. A backend maps its keyboard (and a gamepad's controls) onto these, so
// the game reads one thing whatever the player holds; every other key is not reported.
enum class Key : uint8_t { Left, Right, Up, Down, Space, Return, Escape, Tab, F11 };
inline constexpr int kKeyCount = 9;

// A key goes down (again, with `repeat`, while the system repeats a held key) or up. FocusLost:
// the window lost the keyboard (the player switched to another window); every held key counts as
// released and `key` means nothing.
struct KeyEvent {
    enum class Kind : uint8_t { Down, Up, FocusLost };
    Kind kind = Kind::Down;
    Key key = Key::Space;
    bool repeat = false;
    friend constexpr bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The names are SDL's ("Left", "Return", "F11"); nothing for a name that is not one of the keys.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace Quorvane
