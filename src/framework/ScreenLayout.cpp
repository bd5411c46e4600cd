/*
 * Turns the screen's pixels and insets into rectangles in world units and places objects by them.
 * For does the arithmetic; Of and Fitted supply its inputs from a camera or from the default
 * fitting rule. ScreenAnchor positions an object within the safe rectangle, while ScreenCover
 * scales a background over the visible one. Both compute from the screen as it is when Apply runs,
 * so Apply has to be called again after the screen changes.
 */
#include "framework/ScreenLayout.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/DynamicScreen.h"

namespace Quorvane {
namespace ScreenLayout {

// A square screen counts as landscape.
ScreenOrientation OrientationOf(Size2i screen) {
    return screen.height > screen.width ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

// The orthographic size is half the visible height. With a 1000 by 500 screen, size 5 and the eye
// at the origin, a pixel is 2 * 5 / 500 = 0.02 units and the view is 20 by 10. A left inset of 50
// pixels takes 1 unit, so the safe rectangle starts at x = -9 and is 19 wide.
ScreenRects For(Size2i screen, ScreenInsets insets, float orthographicSize, Vec2 eye) {
    ScreenRects rects;
    rects.orientation = OrientationOf(screen);
    // The orientation is already set here, so it can be used even when the rectangles keep their
    // defaults.
    if (screen.width <= 0 || screen.height <= 0 || orthographicSize <= 0) return rects;
    const float unitsPerPixel = 2 * orthographicSize / static_cast<float>(screen.height);
    const float width = static_cast<float>(screen.width) * unitsPerPixel, height = 2 * orthographicSize;
    rects.visible = {eye.x - width / 2, eye.y - height / 2, width, height};
    // Insets larger than the screen leave an empty safe rectangle in the middle, not a negative one.
    const float left = std::max(0.0f, insets.left) * unitsPerPixel,
                right = std::max(0.0f, insets.right) * unitsPerPixel;
    const float top = std::max(0.0f, insets.top) * unitsPerPixel,
                bottom = std::max(0.0f, insets.bottom) * unitsPerPixel;
    const float safeWidth = std::max(0.0f, width - left - right),
                safeHeight = std::max(0.0f, height - top - bottom);
    rects.safe = {rects.visible.x + std::min(left, width), rects.visible.y + std::min(bottom, height),
                  safeWidth, safeHeight};
    return rects;
}

ScreenRects Of(const Camera& camera) {
    float size = camera.orthographicSize;
    // With followResize the size is worked out from the current screen, so the result does not
    // depend on whether the camera has been updated since a resize. A fitted size of zero or less
    // falls back to the camera's own.
    if (const auto* fit = camera.gameObject()->GetComponent<DynamicScreen>(); fit && fit->followResize) {
        const float fitted = fit->OrthographicSizeFor(Engine::screenSize());
        if (fitted > 0) size = fitted;
    }
    return For(Engine::screenSize(), Engine::safeArea(), size, camera.gameObject()->position().xy());
}

ScreenRects Fitted() {
    // A default-constructed component serves only as the source of the fitting rule; the eye is
    // taken to be at the origin.
    const DynamicScreen rule;
    return For(Engine::screenSize(), Engine::safeArea(), rule.OrthographicSizeFor(Engine::screenSize()),
               {0, 0});
}

ScreenRects OfOrFitted(const Camera* camera) {
    return camera ? Of(*camera) : Fitted();
}

// Anchor {0, 0} is the lower left corner and {1, 1} the upper right.
Vec2 PointIn(const Rect& rect, Vec2 anchor) {
    return {rect.x + rect.width * anchor.x, rect.y + rect.height * anchor.y};
}

bool Inside(const Rect& inner, const Rect& outer) {
    // Absorbs float rounding, so a rectangle flush with the outer edge still counts as inside.
    constexpr float kTolerance = 0.01f;
    return inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
           inner.x + inner.width <= outer.x + outer.width + kTolerance &&
           inner.y + inner.height <= outer.y + outer.height + kTolerance;
}

bool Overlap(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that merely share an edge do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace ScreenLayout

ScreenAnchor& ScreenAnchor::Place(Vec2 anchor, Vec2 offset) {
    return Place(Placement{anchor, offset}, Placement{anchor, offset});
}

ScreenAnchor& ScreenAnchor::Place(Placement landscape_, Placement portrait_) {
    landscape = landscape_;
    portrait = portrait_;
    Apply();
    return *this;
}

void ScreenAnchor::Apply() {
    const ScreenRects rects = ScreenLayout::OfOrFitted(camera.Get());
    // Without a usable safe area the object keeps its last place and scale.
    if (rects.safe.width <= 0 || rects.safe.height <= 0) return;
    const Placement& placement = rects.portrait() ? portrait : landscape;
    GameObject* object = gameObject();
    if (fitSize.x > 0 && fitSize.y > 0) {
        // The cap of 1 means objects are shrunk but not enlarged. A fitSize of 38 by 10 in a safe
        // area of 19 by 10 gives min(1, 0.5, 1) = 0.5.
        const float scale = std::min({1.0f, rects.safe.width / fitSize.x, rects.safe.height / fitSize.y});
        object->SetLocalScale({scale, scale, 1});
    }
    // The offset is in world units and is not multiplied by the scale above.
    const Vec2 at = ScreenLayout::PointIn(rects.safe, placement.anchor) + placement.offset;
    object->SetPosition({at.x, at.y, object->position().z});
}

void ScreenCover::Apply() {
    if (size.x <= 0 || size.y <= 0) return;
    const ScreenRects rects = ScreenLayout::OfOrFitted(camera.Get());
    if (rects.visible.width <= 0 || rects.visible.height <= 0) return;
    const float across = rects.visible.width / size.x, down = rects.visible.height / size.y;
    // The larger ratio covers the view and lets the picture run over; the smaller shows it whole.
    // For a 20 by 20 picture in a portrait view of 10 by 20 the ratios are 0.5 and 1, so
    // containUpright gives 0.5 and covering gives 1.
    const float scale = containUpright && rects.portrait() ? std::min(across, down) : std::max(across, down);
    GameObject* object = gameObject();
    object->SetLocalScale({scale, scale, 1});
    const Vec2 centre = ScreenLayout::PointIn(rects.visible, {0.5f, 0.5f});
    // A shaking camera draws everything moved; the background stays put, so no edge shows and
    // the shake reads against it.
    Vec2 shake{0, 0};
    // With no camera assigned, the rectangle comes from Fitted but the shake is still read from
    // the main camera.
    if (const Camera* drawing = camera.Get() ? camera.Get() : Camera::main()) shake = drawing->drawOffset;
    object->SetPosition({centre.x - shake.x, centre.y - shake.y, object->position().z});
}

}  // namespace Quorvane
