#pragma once
// The one look of a label on a button, for every button of the game (popups, the HUD, the
// lobby): white text in the game's bold face, sized from the button's height, and never wider
// than the button's flat middle, so that no language's row runs over the rounded ends. The
// buttons' art is dark enough under the label for white text to read at 4.5 : 1 or better
// (tools/contrast.py measures it on screenshots; the README lists the figures).
#include "engine/Math.h"

namespace Quorvane {

class Text;

namespace ButtonLabel {

inline constexpr Color COLOR = Color::White();
// The label's size as a share of the button's height.
inline constexpr float SIZE_OF_HEIGHT = 0.45f;

// The widest a label may be drawn on a button of this size: the width less the rounded ends
// (half the height each side, as the art draws them) and a little air.
float MaxWidth(Vec2 buttonSize);
// Gives the label the buttons' look for a button of this size (colour, size, width limit).
void Apply(Text& label, Vec2 buttonSize);

}  // namespace ButtonLabel
}  // namespace Quorvane
