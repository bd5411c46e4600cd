#pragma once
// Keeps the 1136 × 640 design area visible on any screen: put it on a camera's object and
// it sets the camera's orthographic size once, when the object is created. A screen
// narrower than the design aspect keeps the full design width (more height shows); a
// wider one keeps the design height (more width shows). A screen taller than wide is held
// upright, and the same rule keeps the design area turned upright (640 × 1136) visible: a
// phone shows the full 640 width and more height the taller it is.
//
// The fields may be given before the component wakes (through the constructor, as an
// object template does); they take effect on creation only. A desktop window that is
// resized later keeps its first fit unless someone calls Refit, or `followResize` is set.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Quorvane {

class DynamicScreen : public Component {
public:
    static constexpr float DESIGN_WIDTH = 1136;
    static constexpr float DESIGN_HEIGHT = 640;

    bool refreshEnabled = true;  // switch the camera off until the next frame while fitting
    float resizeValue = 1;
    float PIXELS_TO_UNITS = 1;
    // Fit again whenever the screen changes size (a desktop window being resized).
    bool followResize = false;

    DynamicScreen() = default;
    DynamicScreen(bool refreshEnabled_, float resizeValue_, float PIXELS_TO_UNITS_)
        : refreshEnabled(refreshEnabled_), resizeValue(resizeValue_), PIXELS_TO_UNITS(PIXELS_TO_UNITS_) {}

    // The orthographic half-height that fits the design area (upright on a screen taller than
    // wide) to a screen of this size (0 for an empty screen).
    float OrthographicSizeFor(Size2i screen) const;
    // Fits the camera to the current screen again, without switching it off.
    void Refit();

protected:
    void Awake() override;
    // In the update phase, so that whatever is placed by the camera's view in the late update
    // sees the new fit in the frame the screen changed.
    void Update() override;

private:
    Size2i fittedFor_;
};

}  // namespace Quorvane
