/*
 * Maps a tween's progress t to an eased value with one formula per curve. Flash alone goes through
 * FlashEase, since it may end at 0 and reads overshoot as its number of flashes.
 */
#include "engine/Easing.h"

#include <cmath>

namespace Quorvane {
namespace {

// Flash: the value runs to 1 and back `flashes` times; an odd count ends at 1, an even
// count at 0. A positive period lets later flashes fade towards the end value, a
// negative one lets them grow.
float FlashEase(float t, float flashes, float period) {
    if (flashes < 1) flashes = 1;
    if (t >= 1) {
        int n = static_cast<int>(flashes);
        return (n % 2 == 1) ? 1.0f : 0.0f;
    }
    const float step = 1.0f / flashes;
    // With 4 flashes, t 0.375 falls in step 2, halfway through; even steps run down, so the value
    // is 0.5.
    int stepIndex = static_cast<int>(std::ceil(t * flashes));
    // At t 0 the ceiling is 0, which would count as an even, falling step.
    if (stepIndex < 1) stepIndex = 1;
    float local = (t - step * static_cast<float>(stepIndex - 1)) / step;
    float value = (stepIndex % 2 == 1) ? local : 1.0f - local;
    if (period > 0) {
        const float weight = static_cast<float>(stepIndex) / flashes;
        const float end = (static_cast<int>(flashes) % 2 == 1) ? 1.0f : 0.0f;
        // With 4 flashes and period 1, that 0.5 in step 2 has weight 0.5 and is pulled halfway to
        // the end value 0, giving 0.25.
        value = value + (end - value) * weight * std::fmin(period, 1.0f);
    } else if (period < 0) {
        // Only the sign of a negative period matters: with 4 flashes, step 1 peaks at 0.25.
        value *= static_cast<float>(stepIndex) / flashes;
    }
    return value;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
    if (t <= 0 && ease != Ease::Flash) return 0;
    // Pins the end, which OutExpo alone would miss: its formula gives about 0.999 at t 1.
    if (t >= 1 && ease != Ease::Flash) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutBack: {
            float u = t - 1;
            // Passes 1 before settling: overshoot 1.7 at t 0.5 gives 1.0875.
            return u * u * ((overshoot + 1) * u + overshoot) + 1;
        }
        case Ease::InBack:
            return t * t * ((overshoot + 1) * t - overshoot);
        case Ease::InCirc:
            return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::Flash:
            return FlashEase(t, overshoot, period);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(3.14159265f * t) - 1);
    }
    return t;
}

}  // namespace Quorvane
