#include "engine/Time.h"

namespace Quorvane {

void Time::BeginFrame(double realSeconds) {
    // A frame that took very long (a debugger stop, a dragged window) counts as at most a
    // third of a second, so that game motion never jumps across the board.
    if (realSeconds > 1.0 / 3.0) realSeconds = 1.0 / 3.0;
    if (realSeconds < 0) realSeconds = 0;
    s_.unscaledDeltaTime = static_cast<float>(realSeconds);
    s_.deltaTime = static_cast<float>(realSeconds * s_.timeScale);
    s_.unscaledTime += realSeconds;
    s_.time += realSeconds * s_.timeScale;
    ++s_.frameCount;
}

void Time::Reset() {
    s_ = TimeState{};
}

}  // namespace Quorvane
