#pragma once
// The screen shapes the layout is tested on: landscape phones, the design shape, a desktop window,
// a tablet, and upright phones, the phones with a notch and a home indicator (insets in logical
// pixels).
#include "platform/Math.h"

namespace Quorvane::Testing {

struct ScreenShape {
    const char* name;
    Size2i size;
    ScreenInsets insets;
};

inline constexpr ScreenShape kScreenShapes[] = {
    {"Design", {1136, 640}, {}},  {"WidePhone", {844, 390}, {47, 47, 0, 21}}, {"Tablet", {1024, 768}, {}},
    {"FullHd", {1920, 1080}, {}}, {"TallPhone", {390, 844}, {0, 0, 47, 34}},  {"UprightHd", {720, 1280}, {}},
};

}  // namespace Quorvane::Testing
