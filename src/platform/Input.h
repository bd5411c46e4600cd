#pragma once
// Raw pointer events as a backend reports them. Positions are screen pixels with the
// origin at the lower-left corner, y up.
#include <cstdint>

#include "platform/Math.h"

namespace Quorvane {

struct PointerEvent {
    enum class Kind : uint8_t { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    Vec2 position;
    bool isTouch = false;  // a finger rather than the left mouse button
    int fingerId = 0;
};

}  // namespace Quorvane
