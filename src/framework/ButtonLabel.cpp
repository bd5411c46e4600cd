#include "framework/ButtonLabel.h"

#include <algorithm>

#include "engine/Graphics.h"

namespace Quorvane::ButtonLabel {

float MaxWidth(Vec2 buttonSize) {
    // A short button (the close cross) keeps at least half its width for its symbol.
    const float ends = std::min(buttonSize.y * 0.7f, buttonSize.x * 0.5f);
    return std::max(buttonSize.x - ends, 1.0f);
}

void Apply(Text& label, Vec2 buttonSize) {
    label.color = COLOR;
    label.fontSize = buttonSize.y * SIZE_OF_HEIGHT;
    label.maxWidth = MaxWidth(buttonSize);
}

}  // namespace Quorvane::ButtonLabel
