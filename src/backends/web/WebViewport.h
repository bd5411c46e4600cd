#pragma once
// What the page tells every web backend alike: the viewport, the pointer, the device.
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace Quorvane::WebViewport {

struct Screen {
    Size2i size{1136, 640};  // CSS pixels
    ScreenInsets safeArea;
};
Screen Read();

// The page's pointer events since the last call: the first finger only, or the left mouse
// button, in logical pixels (origin lower-left, y up).
void PollPointer(std::vector<PointerEvent>& events);
void PollKeys(std::vector<KeyEvent>& keys);

// Fills Device() from the browser (its language).
void DescribeDevice();

// The page address' query parameter, if it has it.
std::optional<std::string> Param(const char* name);

}  // namespace Quorvane::WebViewport
