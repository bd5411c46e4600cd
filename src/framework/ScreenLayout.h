#pragma once
// Where things can go on the screen, in world units: the rectangle a camera sees, the part of it
// a phone's notch and rounded corners leave free (the safe rectangle), and which way the screen
// is turned. Backgrounds cover the visible rectangle; buttons and texts stay inside the safe one.
//
//   const ScreenRects rects = ScreenLayout::Of(*camera);
//   if (rects.portrait()) ...
//   Vec2 topLeft = ScreenLayout::PointIn(rects.safe, {0, 1});
//
// The anchor and cover components below place objects by these rectangles every frame, so a
// window that is resized or a phone that is turned rearranges on the next frame.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Quorvane {

class Camera;

enum class ScreenOrientation { Landscape, Portrait };

struct ScreenRects {
    Rect visible;  // everything the camera shows
    Rect safe;     // inside the device's insets
    ScreenOrientation orientation = ScreenOrientation::Landscape;
    bool portrait() const { return orientation == ScreenOrientation::Portrait; }
    bool operator==(const ScreenRects& o) const {
        return SameRect(visible, o.visible) && SameRect(safe, o.safe) && orientation == o.orientation;
    }

private:
    static bool SameRect(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

namespace ScreenLayout {

// A screen taller than wide is held upright.
ScreenOrientation OrientationOf(Size2i screen);
// The rectangles of an orthographic view of this half-height centred on `eye`, on a screen of
// this size with these insets (logical pixels).
ScreenRects For(Size2i screen, ScreenInsets insets, float orthographicSize, Vec2 eye);
// What this camera sees on the current screen. A camera fitted by DynamicScreen is measured by
// the fit for the current screen, so the answer is right in the frame the screen changes.
ScreenRects Of(const Camera& camera);
// What a design-fitted camera at the world origin sees (every scene camera of the game is one).
ScreenRects Fitted();
// The camera's rectangles when there is one, else Fitted().
ScreenRects OfOrFitted(const Camera* camera);
// A point of the rectangle: anchor (0, 0) is its lower-left corner, (1, 1) its upper-right.
Vec2 PointIn(const Rect& rect, Vec2 anchor);
// True when `inner` lies inside `outer` (edges included, with a small tolerance).
bool Inside(const Rect& inner, const Rect& outer);
// True when the two rectangles share some area.
bool Overlap(const Rect& a, const Rect& b);

}  // namespace ScreenLayout

// Places its object at a point of the safe rectangle, with an offset in world units, chosen per
// orientation. With a fit size, the object is also scaled down (never up) so that a box of that
// size around it stays inside the safe rectangle. Put it on a holder of its own: it sets the
// holder's world position every frame, so what moves inside the holder (a button that slides in)
// keeps its own local position.
class ScreenAnchor : public Component {
public:
    struct Placement {
        Vec2 anchor{0.5f, 0.5f};
        Vec2 offset;
    };
    Placement landscape;
    Placement portrait;
    Vec2 fitSize;           // zero: the object keeps its scale
    Handle<Camera> camera;  // none: the design-fitted view at the origin

    // The same placement in both orientations.
    ScreenAnchor& Place(Vec2 anchor, Vec2 offset);
    ScreenAnchor& Place(Placement landscape_, Placement portrait_);
    // Places the object now (it also does so in each frame's late update).
    void Apply();

protected:
    void LateUpdate() override { Apply(); }
};

// Scales its object, a picture of `size` units centred on it, to cover the whole visible
// rectangle keeping its aspect, and centres it there: a background with no bars on any screen.
// With `containUpright`, on a screen held upright the picture is scaled to fit inside instead,
// nothing of it cut off (a title picture shown over a covering copy of itself).
class ScreenCover : public Component {
public:
    Vec2 size;
    bool containUpright = false;
    Handle<Camera> camera;

    void Apply();

protected:
    void LateUpdate() override { Apply(); }
};

}  // namespace Quorvane
