/*
 * Hands out shared wait objects, one per distinct duration, and works out when a fixed-step wait
 * ends.
 */
#include "framework/WaitCache.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/Time.h"

namespace Quorvane {
namespace {
std::map<float, std::unique_ptr<Seconds>>& intervals() {
    static std::map<float, std::unique_ptr<Seconds>> m;  // _timeInterval
    return m;
}
}  // namespace

void NextFixedStep::await_suspend(Routine::Handle h) const {
    const double step = Time::fixedDeltaTime() > 0 ? Time::fixedDeltaTime() : 0.02;
    // With step 0.02 at time 0.05, floor(2.5) + 1 = 3 gives 0.06; the + 1 makes the target the
    // following step.
    const double target = (std::floor(Time::time() / step) + 1) * step;
    // The small tolerance absorbs rounding in the multiplied target.
    detail::BeginWait(h, detail::WaitKind::Until, 0, [target] { return Time::time() + 1e-9 >= target; });
}

const Seconds& WaitCache::WaitSeconds(float seconds) {
    auto& m = intervals();
    auto it = m.find(seconds);
    // Entries are never erased, so returned references stay valid.
    if (it == m.end()) it = m.emplace(seconds, std::make_unique<Seconds>(seconds)).first;
    return *it->second;
}

const EndOfFrame& WaitCache::WaitForEndOfFrame() {
    static const EndOfFrame wait;
    return wait;
}

const NextFixedStep& WaitCache::WaitForFixedUpdate() {
    static const NextFixedStep wait;
    return wait;
}

std::size_t WaitCache::cachedCount() {
    return intervals().size();
}

}  // namespace Quorvane
