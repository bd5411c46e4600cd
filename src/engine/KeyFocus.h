#pragma once
// Playing the buttons with keys. Tab and the arrows move a focus between the buttons a tap could
// press (the topmost at their centre, so a popup's dim keeps the scene's buttons out of reach and
// the focus stays in the popup), Space and Return press the focused one as a click does, and
// Escape presses the reachable button marked `cancel` (a popup's close button). A ring frames the
// focused button; it appears with the first key press, so pointer players never see it.
//
// Tab goes on in drawing order and wraps; an arrow goes to the nearest button that lies that way.
// A key the focus acts on is taken (Input::UseKeyDown), so nothing else in the frame sees it.
//
// While a key taker says it takes the keys (a level's board cursor), the focus leaves them alone
// and hides its ring. Runs once a frame in the input phase, after the pointer's buttons.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Quorvane {

class Button;

// A component that claims the keys before the buttons' focus while it says so.
class KeyTaker {
public:
    virtual ~KeyTaker() = default;
    virtual bool TakesKeys() const = 0;
};

enum class FocusMove : uint8_t { Left, Right, Up, Down };

class KeyFocus {
public:
    // Engine: runs in the input phase.
    static void Dispatch();
    // The component must also be a KeyTaker; it takes the keys until it is destroyed or another
    // one is set.
    static void SetKeyTaker(Component* taker);

    // The focused button while its ring is shown, else null.
    static Button* focused();

    // The index of the button an arrow moves the focus to from `from` among centres (screen
    // pixels, y up): the nearest whose centre lies in that direction (within 45 degrees either
    // side, a nearer line ahead preferred); `from` itself when none does.
    static std::size_t Neighbour(const std::vector<Vec2>& centres, std::size_t from, FocusMove move);
};

}  // namespace Quorvane
