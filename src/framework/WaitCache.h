#pragma once
// Shared wait objects for routines, so that running routines make no new ones:
//   co_await WaitCache::WaitSeconds(0.1f);
// Durations are compared with exact float equality: 0.1 and 0.10000001 are two waits.
#include "engine/Routine.h"

namespace Quorvane {

// Waits until game time reaches the next fixed time step.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

class WaitCache {
public:
    static const Seconds& WaitSeconds(float seconds);
    static const EndOfFrame& WaitForEndOfFrame();
    static const NextFixedStep& WaitForFixedUpdate();
    static std::size_t cachedCount();
};

}  // namespace Quorvane
