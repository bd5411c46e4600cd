#include "engine/Ui.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Rendering.h"

namespace Quorvane {
namespace {

struct PointerState {
    Handle<Button> pressed;
    bool overButton = false;
    std::function<void(Button&)> clickObserver;  // this engine's recording of play, if any
};

PointerState& pointer() {
    return Engine::current().Part<PointerState>();
}

struct HitContext {
    Vec2 screen;
    Button* best = nullptr;
    int layer = 0, order = 0;
    uint32_t tree = 0;
};

bool GroupsAllow(const GameObject& object) {
    for (const GameObject* p = &object; p; p = p->parent()) {
        if (auto* g = p->GetComponent<CanvasGroup>();
            g && g->enabled() && (!g->interactable || !g->blocksRaycasts))
            return false;
    }
    return true;
}

Camera* CameraFor(const GameObject& object) {
    static std::vector<Camera*> cameras;
    Camera::AllCameras(cameras);
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
        if ((*it)->cullingMask & (1u << (object.layer & 31))) return *it;
    return nullptr;
}

bool HitVisit(GameObject& object, float alpha, uint32_t tree, void* raw) {
    auto& ctx = *static_cast<HitContext*>(raw);
    if (alpha <= 0) return false;
    auto* button = object.GetComponent<Button>();
    if (!button || !button->isActiveAndEnabled()) return true;
    Camera* camera = CameraFor(object);
    if (!camera) return true;
    const Vec3 world = camera->ScreenToWorldPoint(ctx.screen);
    if (!button->ContainsWorldPoint(world.xy())) return true;
    int layer = 0, order = 0;
    if (auto* r = object.GetComponent<RendererBase>()) {
        layer = r->sortingLayerOrder();
        order = r->orderInLayer;
    }
    if (!ctx.best || std::tie(layer, order, tree) >= std::tie(ctx.layer, ctx.order, ctx.tree)) {
        ctx.best = button;
        ctx.layer = layer;
        ctx.order = order;
        ctx.tree = tree;
    }
    return true;
}

}  // namespace

void Button::Click() {
    auto listeners = listeners_;  // a listener may change the list
    for (auto& l : listeners)
        if (l) l();
}

bool Button::ContainsWorldPoint(Vec2 world) const {
    const Vec3 local = gameObject()->InverseTransformPoint(Vec3{world.x, world.y, 0});
    return std::abs(local.x) <= size.x / 2 && std::abs(local.y) <= size.y / 2;
}

bool Button::IsInteractableInHierarchy() const {
    return interactable && GroupsAllow(*gameObject());
}

void Button::OnEnable() {}
void Button::OnDisable() {
    if (pointer().pressed.Get() == this) pointer().pressed.Reset();
}

void EventSystem::SetClickObserver(std::function<void(Button&)> observer) {
    pointer().clickObserver = std::move(observer);
}

Button* EventSystem::ButtonAt(Vec2 screen) {
    HitContext ctx{screen};
    Rendering::VisitAll(&HitVisit, &ctx);
    return ctx.best;
}

bool EventSystem::IsPointerOverButton() {
    return pointer().overButton;
}

void EventSystem::DispatchPointer() {
    PointerState& p = pointer();
    bool down = false, up = false;
    Vec2 position;
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        position = t.position;
        down = t.phase == TouchPhase::Began;
        up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    } else {
        position = Input::mousePosition();
        down = Input::GetMouseButtonDown(0);
        up = Input::GetMouseButtonUp(0);
    }
    if (down) {
        Button* b = ButtonAt(position);
        p.overButton = b != nullptr;
        p.pressed = (b && b->IsInteractableInHierarchy()) ? b : nullptr;
    }
    if (up) {
        Button* pressed = p.pressed.Get();
        p.pressed.Reset();
        if (pressed && pressed->isActiveAndEnabled() && pressed->IsInteractableInHierarchy() &&
            ButtonAt(position) == pressed) {
            if (p.clickObserver) p.clickObserver(*pressed);
            pressed->Click();
        }
    }
    if (!down && !up && !Input::GetMouseButton(0) && Input::touchCount() == 0) p.overButton = false;
}

}  // namespace Quorvane
