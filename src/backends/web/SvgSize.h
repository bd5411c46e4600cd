#pragma once
// The size of a picture of the game's art in design units, read from its SVG document, as the
// desktop's renderer takes it (its width and height, else its view box): the browser draws the
// pictures, but the engine lays them out before the browser has loaded them.
#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace Quorvane {

// The size an SVG document gives itself: its width and height in pixels, else its view box.
// Nothing when it names neither.
std::optional<Vec2> SvgIntrinsicSize(std::string_view document);

}  // namespace Quorvane
