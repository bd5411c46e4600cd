#pragma once
// Reads the first touch (on a phone) or the left mouse button (on a desktop) once per frame, finds
// the board object under it through the level's camera and reports it to the swap control: a
// begin on the first frame of a touch, a drag on every later one (the end of a touch is reported
// as a drag, so a tap leaves its cell selected), and a touch on nothing clears the selection.
// Touches that pressed a UI button (the HUD, a popup's dim) are the UI's and never reach the board.
#include <functional>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Quorvane {

// The result of the last board query.
struct InputHit {
    Handle<BoxCollider2D> collider;
    Vec2 point;  // world
};

class InputModule : public Component {
public:
    // The per-frame handler chosen when the object is created.
    std::function<void()> inputEvent;
    InputHit hit;

    // One reading of the pointer at a screen position (pixels, origin lower-left).
    void InputTouch(bool isBegan, Vec2 screenPosition);

    static bool IsMobilePlatform();

protected:
    void Awake() override;
    void Update() override;

private:
    void MobileInput();
    void DesktopInput();
};

}  // namespace Quorvane
