#pragma once
// Turns the scene into draw commands, camera by camera.
#include <vector>

#include "engine/Math.h"
#include "platform/Renderer.h"

namespace Quorvane {

class Camera;
class RendererBase;
class GameObject;

namespace Rendering {

struct Item {
    const RendererBase* renderer;
    float alpha;  // product of the opacity groups above it
    int layer;
    int order;
    uint32_t tree;
};

// The visible renderers of one camera, in drawing order (back to front).
void CollectForCamera(const Camera& camera, std::vector<Item>& out);
void RenderFrame(Renderer& renderer, Size2i screen);

// Calls `visit(object, inheritedAlpha, treeIndex)` for every active object of every
// loaded scene, in tree order; returning false skips the object's children.
void VisitAll(bool (*visit)(GameObject&, float, uint32_t, void*), void* context);

}  // namespace Rendering
}  // namespace Quorvane
