/*
 * Maps world points to screen pixels and back with a single scale taken from the screen height,
 * and keeps a list of enabled cameras as a part of the current engine. OnEnable and OnDisable
 * maintain that list in the order of enabling; main and AllCameras read it and decide by depth.
 */
#include "engine/Camera.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Quorvane {
namespace {
struct CameraList {
    std::vector<Handle<Camera>> list;
};
std::vector<Handle<Camera>>& cameras() {
    return Engine::current().Part<CameraList>().list;
}
}  // namespace

// A screen 640 pixels high with orthographicSize 320 gives 640 / (2 * 320) = 1 pixel per unit. A
// size of zero or less gives 1 instead of dividing by it.
float Camera::pixelsPerUnit() const {
    const Size2i screen = Engine::screenSize();
    return orthographicSize > 0 ? static_cast<float>(screen.height) / (2 * orthographicSize) : 1.0f;
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Size2i screen = Engine::screenSize();
    const Vec3 eye = gameObject()->position();
    const float ppu = pixelsPerUnit();
    return {(world.x - eye.x) * ppu + screen.width * 0.5f, (world.y - eye.y) * ppu + screen.height * 0.5f};
}

Vec2 Camera::WorldToDrawPoint(Vec3 world) const {
    const float ppu = pixelsPerUnit();
    const Vec2 at = WorldToScreenPoint(world);
    return {at.x + drawOffset.x * ppu, at.y + drawOffset.y * ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 p) const {
    const Size2i screen = Engine::screenSize();
    const Vec3 eye = gameObject()->position();
    const float ppu = pixelsPerUnit();
    return {(p.x - screen.width * 0.5f) / ppu + eye.x, (p.y - screen.height * 0.5f) / ppu + eye.y, 0};
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // With >=, equal depths go to the camera enabled last, the same one that the stable sort in
    // AllCameras puts at the end.
    for (auto& h : cameras())
        if (Camera* c = h.Get(); c && c->isActiveAndEnabled() && (!best || c->depth >= best->depth)) best = c;
    return best;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (auto& h : cameras())
        if (Camera* c = h.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

void Camera::OnEnable() {
    auto& list = cameras();
    std::erase_if(list, [](const Handle<Camera>& h) { return !h; });
    list.push_back(this);
}

void Camera::OnDisable() {
    std::erase_if(cameras(), [this](const Handle<Camera>& h) { return !h || h.Get() == this; });
}

}  // namespace Quorvane
