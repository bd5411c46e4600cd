/*
 * Draws the scene once per camera. VisitAll walks the active objects depth first, handing
 * inherited opacity down and numbering them; CollectForCamera keeps the enabled renderers on the
 * camera's layers and sorts them; RenderFrame turns them into draw commands. The screen is cleared
 * once per frame, so later cameras draw over earlier ones.
 */
#include "engine/Rendering.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

namespace Quorvane::Rendering {
namespace {

struct Walker {
    bool (*visit)(GameObject&, float, uint32_t, void*);
    void* context;
    uint32_t tree = 0;

    void Walk(GameObject& object, float alpha) {
        if (!object.activeSelf()) return;
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A disabled group changes nothing.
        if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled())
            alpha *= group->alpha;
        if (!visit(object, alpha, tree++, context)) return;
        for (auto& child : object.children()) Walk(*child, alpha);
    }
};

struct CollectContext {
    const Camera* camera;
    std::vector<Item>* out;
};

bool CollectVisit(GameObject& object, float alpha, uint32_t tree, void* raw) {
    auto& ctx = *static_cast<CollectContext*>(raw);
    // Children inherit this alpha as a factor, so at zero the whole subtree can be skipped.
    if (alpha <= 0) return false;
    // The layer picks a mask bit, wrapped to 0-31 (layer 33 tests bit 1). On a mismatch the walk
    // still goes on, as children may be on other layers.
    if (!(ctx.camera->cullingMask & (1u << (object.layer & 31)))) return true;
    for (auto& c : object.components()) {
        auto* r = dynamic_cast<RendererBase*>(c.get());
        if (r && r->enabled()) ctx.out->push_back({r, alpha, r->sortingLayerOrder(), r->orderInLayer, tree});
    }
    return true;
}

}  // namespace

void VisitAll(bool (*visit)(GameObject&, float, uint32_t, void*), void* context) {
    Walker walker{visit, context};
    for (std::size_t i = 0; i < SceneManager::sceneCount(); ++i) {
        Scene* scene = SceneManager::GetSceneAt(i);
        for (std::size_t r = 0; r < scene->rootCount(); ++r)
            walker.Walk(*EngineAccess::Root(*scene, r), 1.0f);
    }
    // Walked last with the same counter, so at equal layer and order these objects draw on top.
    Scene& persistent = SceneManager::PersistentScene();
    for (std::size_t r = 0; r < persistent.rootCount(); ++r)
        walker.Walk(*EngineAccess::Root(persistent, r), 1.0f);
}

void CollectForCamera(const Camera& camera, std::vector<Item>& out) {
    out.clear();
    CollectContext ctx{&camera, &out};
    VisitAll(&CollectVisit, &ctx);
    // Layer outranks order, and order outranks tree position. Renderers on one object tie on all
    // but order; stability then keeps their component order.
    std::stable_sort(out.begin(), out.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.tree < b.tree;
    });
}

void RenderFrame(Renderer& renderer, Size2i) {
    static thread_local std::vector<Camera*> cameras;
    static thread_local std::vector<Item> items;
    if (items.capacity() < 1024) items.reserve(1024);
    Camera::AllCameras(cameras);
    Color clear = Color::Black();
    for (Camera* c : cameras)
        if (c->clearScreen) {
            clear = c->backgroundColor;
            break;
        }
    renderer.Begin(clear);
    DrawCommand command;
    for (Camera* camera : cameras) {
        CollectForCamera(*camera, items);
        for (const Item& item : items)
            if (item.renderer->MakeDrawCommand(*camera, item.alpha, renderer, command))
                renderer.Draw(command);
    }
    renderer.End();
}

}  // namespace Quorvane::Rendering
