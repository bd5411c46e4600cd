#include "engine/Time.h"

#include <cmath>

#include "engine/Assert.h"

namespace Quorvane {
namespace detail {
namespace {
TimeState g_restingTime;
}  // namespace
thread_local constinit TimeState* g_time = &g_restingTime;
}  // namespace detail

void Time::BeginFrame(double realSeconds) {
    QUORVANE_ASSERT(!std::isnan(realSeconds), "a frame lasts a number of seconds");
    // A frame that took very long (a debugger stop, a dragged window) counts as at most a
    // third of a second, so that game motion never jumps across the board.
    if (realSeconds > 1.0 / 3.0) realSeconds = 1.0 / 3.0;
    if (realSeconds < 0) realSeconds = 0;
    s().unscaledDeltaTime = static_cast<float>(realSeconds);
    s().deltaTime = static_cast<float>(realSeconds * s().timeScale);
    s().unscaledTime += realSeconds;
    s().time += realSeconds * s().timeScale;
    ++s().frameCount;
    QUORVANE_ASSERT(s().deltaTime >= 0 && s().timeScale >= 0, "game time never runs backwards");
}

void Time::Reset() {
    s() = TimeState{};
}

}  // namespace Quorvane
