#pragma once
// An orthographic 2D camera. `orthographicSize` is half the visible height in design
// units; the visible width follows the screen's aspect. Cameras draw in order of depth
// the objects whose layer bit is in their culling mask.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Quorvane {

class Camera : public Component {
public:
    float orthographicSize = 320;
    float depth = 0;
    uint32_t cullingMask = 0xffffffffu;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    bool clearScreen = true;
    // Added to where pictures are drawn, in design units, and nowhere else: a shake moves the
    // picture while touches still land where they would without it.
    Vec2 drawOffset{0, 0};

    // Screen pixels (origin lower-left) of a world point, and back.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    // WorldToScreenPoint moved by drawOffset: where the picture of a world point is drawn.
    Vec2 WorldToDrawPoint(Vec3 world) const;
    float pixelsPerUnit() const;

    // The enabled camera with the highest depth, or nullptr.
    static Camera* main();
    // Every enabled camera, lowest depth first.
    static void AllCameras(std::vector<Camera*>& out);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Quorvane
