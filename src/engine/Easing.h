#pragma once
// Easing curves: t in [0, 1] of a tween's duration to the share of the way travelled.
namespace Quorvane {

enum class Ease : unsigned char {
    Linear,
    OutBack,
    InBack,
    InCirc,
    OutCubic,
    OutExpo,
    Flash,
    InQuad,
    OutQuad,
    InOutSine
};

// `overshoot` is the back eases' overshoot (default 1.70158) and the flash ease's number
// of flashes; `period` weights the flash ease's fade (0: every flash full strength).
float Evaluate(Ease ease, float t, float overshoot = 1.70158f, float period = 0.0f);

}  // namespace Quorvane
