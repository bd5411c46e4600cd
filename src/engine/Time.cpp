#include "engine/Time.h"

namespace Quorvane {
namespace detail {
namespace {
TimeState g_restingTime;
}  // namespace
thread_local constinit TimeState* g_time = &g_restingTime;
}  // namespace detail

void Time::BeginFrame(double realSeconds) {
    // A frame that took very long (a debugger stop, a dragged window) counts as at most a
    // third of a second, so that game motion never jumps across the board.
    if (realSeconds > 1.0 / 3.0) realSeconds = 1.0 / 3.0;
    if (realSeconds < 0) realSeconds = 0;
    s().unscaledDeltaTime = static_cast<float>(realSeconds);
    s().deltaTime = static_cast<float>(realSeconds * s().timeScale);
    s().unscaledTime += realSeconds;
    s().time += realSeconds * s().timeScale;
    ++s().frameCount;
}

void Time::Reset() {
    s() = TimeState{};
}

}  // namespace Quorvane
