/*
 * Finds the button under the pointer and turns a press and release on it into a click.
 * DispatchPointer takes the first touch, or else the mouse, asks ButtonAt for the topmost button,
 * remembers it on the way down and clicks it if it is still the one hit on the way up. Sliders
 * read that remembered press and follow the pointer in their Update. Pointer state and the list of
 * buttons belong to an engine.
 */
#include "engine/Ui.h"

#include <algorithm>
#include <tuple>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace Quorvane {
namespace {

struct PointerState {
    Handle<Button> pressed;
    Vec2 position;
    bool overButton = false;
    std::function<void(Button&)> clickObserver;  // this engine's recording of play, if any
    // Every button of this engine, so that a touch looks at the buttons instead of walking the
    // whole scene. A button leaves the list as it is destroyed.
    std::vector<Button*> buttons;
};

PointerState& pointer() {
    return Engine::current().Part<PointerState>();
}

// A single enabled group with either flag off, on the object or an ancestor, is enough to block
// it.
bool GroupsAllow(const GameObject& object) {
    for (const GameObject* p = &object; p; p = p->parent()) {
        if (auto* g = p->GetComponent<CanvasGroup>();
            g && g->enabled() && (!g->interactable || !g->blocksRaycasts))
            return false;
    }
    return true;
}

// The last listed camera that shows the object's layer, or null. Masking with 31 keeps the shift
// within 32 bits: layer 33 tests bit 1.
Camera* CameraFor(const GameObject& object) {
    static thread_local std::vector<Camera*> cameras;
    Camera::AllCameras(cameras);
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
        if ((*it)->cullingMask & (1u << (object.layer & 31))) return *it;
    return nullptr;
}

// The object is drawn: the opacity it inherits, multiplied down from its root through every
// enabled group in the order the renderer multiplies it, stays above zero all the way.
bool Drawn(const GameObject& object, float& alpha) {
    if (const GameObject* parent = object.parent()) {
        if (!Drawn(*parent, alpha)) return false;
    } else {
        alpha = 1.0f;
    }
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha;
    return alpha > 0;
}

// Where the object comes in the renderer's walk: scenes in order, then the persistent scene,
// then root and child positions. Ancestors come before their descendants.
bool TreeKey(const GameObject& object, std::vector<std::size_t>& key) {
    // Collected from the object up to the root and then reversed, so a key reads scene, root,
    // child. Child 1 of root 2 in scene 0 gets {0, 2, 1}, and its parent's {0, 2} sorts before it
    // as a prefix.
    key.clear();
    const GameObject* root = &object;
    for (; root->parent(); root = root->parent())
        key.push_back(static_cast<std::size_t>(root->GetSiblingIndex()));
    key.push_back(static_cast<std::size_t>(root->GetSiblingIndex()));
    const Scene* scene = root->scene();
    std::size_t order = 0;
    for (; order < SceneManager::sceneCount(); ++order)
        if (SceneManager::GetSceneAt(order) == scene) break;
    // The persistent scene keeps order == sceneCount, after the listed ones; an object in any
    // other unlisted scene has no key.
    if (order == SceneManager::sceneCount() && scene != &SceneManager::PersistentScene()) return false;
    key.push_back(order);
    std::reverse(key.begin(), key.end());
    return true;
}

}  // namespace

// Remembers the engine, so that the destructor removes the button from the same list even while
// another engine is current.
Button::Button() : engine_(&Engine::current()) {
    engine_->Part<PointerState>().buttons.push_back(this);
}

Button::~Button() {
    std::erase(engine_->Part<PointerState>().buttons, this);
}

void Button::Click() {
    auto listeners = listeners_;  // a listener may change the list
    for (auto& l : listeners)
        if (l) l();
}

// Tested in the object's own space, so its rotation and scale count. The rectangle is centred and
// includes its edges: at width 100, local x 50 is inside.
bool Button::ContainsWorldPoint(Vec2 world) const {
    const Vec3 local = gameObject()->InverseTransformPoint(Vec3{world.x, world.y, 0});
    return std::abs(local.x) <= size.x / 2 && std::abs(local.y) <= size.y / 2;
}

bool Button::IsInteractableInHierarchy() const {
    return interactable && GroupsAllow(*gameObject());
}

void Button::OnEnable() {}
void Button::OnDisable() {
    // A button switched off while held loses the press, so the release does not click it even if
    // it is enabled again by then.
    if (pointer().pressed.Get() == this) pointer().pressed.Reset();
}

void EventSystem::SetClickObserver(std::function<void(Button&)> observer) {
    pointer().clickObserver = std::move(observer);
}

// Buttons that are not interactable still count here and cover those beneath them; DispatchPointer
// checks whether the one hit may be pressed.
Button* EventSystem::ButtonAt(Vec2 screen) {
    // The topmost pressable button as the renderer draws them: by sorting layer, order in
    // layer, then the later in tree order.
    Button* best = nullptr;
    int bestLayer = 0, bestOrder = 0;
    std::vector<std::size_t> bestKey, key;
    for (Button* button : pointer().buttons) {
        if (!button->isActiveAndEnabled()) continue;
        GameObject& object = *button->gameObject();
        if (object.GetComponent<Button>() != button) continue;  // an object's first button answers
        float alpha = 1.0f;
        if (!Drawn(object, alpha)) continue;
        Camera* camera = CameraFor(object);
        if (!camera) continue;
        const Vec3 world = camera->ScreenToWorldPoint(screen);
        if (!button->ContainsWorldPoint(world.xy())) continue;
        int layer = 0, order = 0;
        if (auto* r = object.GetComponent<RendererBase>()) {
            layer = r->sortingLayerOrder();
            order = r->orderInLayer;
        }
        // The cheap comparison comes first; tree keys are built only for buttons that can still
        // win.
        if (best && std::tie(layer, order) < std::tie(bestLayer, bestOrder)) continue;
        if (!TreeKey(object, key)) continue;
        if (best && std::tie(layer, order) == std::tie(bestLayer, bestOrder) && key < bestKey) continue;
        best = button;
        bestLayer = layer;
        bestOrder = order;
        bestKey.swap(key);
    }
    return best;
}

Button* EventSystem::PressedButton() {
    return pointer().pressed.Get();
}

Vec2 EventSystem::PointerPosition() {
    return pointer().position;
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    Show();
}

void Slider::SetValue(float value) {
    const float before = value_;
    SetValueWithoutNotify(value);
    if (value_ == before) return;
    auto listeners = listeners_;  // a listener may change the list
    for (auto& l : listeners)
        if (l) l(value_);
}

float Slider::ValueAt(Vec2 world) const {
    const Button* track = gameObject()->GetComponent<Button>();
    const float length = track ? track->size.x : 0.0f;
    if (length <= 0) return value_;
    const Vec3 local = gameObject()->InverseTransformPoint(Vec3{world.x, world.y, 0});
    return std::clamp(local.x / length + 0.5f, 0.0f, 1.0f);
}

void Slider::Update() {
    Button* track = gameObject()->GetComponent<Button>();
    if (!track || EventSystem::PressedButton() != track) return;
    Camera* camera = CameraFor(*gameObject());
    if (!camera) return;
    SetValue(ValueAt(camera->ScreenToWorldPoint(EventSystem::PointerPosition()).xy()));
}

// The knob placement undoes ValueAt: 0.75 on a track 200 long gives x 50. The knob's y and z are
// left alone.
void Slider::Show() {
    if (Image* image = fill.Get()) image->fillAmount = value_;
    GameObject* handle = knob.Get();
    const Button* track = gameObject()->GetComponent<Button>();
    if (handle && track) {
        Vec3 at = handle->localPosition();
        at.x = (value_ - 0.5f) * track->size.x;
        handle->SetLocalPosition(at);
    }
}

Vec2 EventSystem::ScreenCentre(const Button& button) {
    const Camera* camera = CameraFor(*button.gameObject());
    return camera ? camera->WorldToScreenPoint(button.gameObject()->position()) : Vec2{};
}

// Lists the buttons that a press at their centre would reach, in tree order. One that another
// button covers at that point is left out.
void EventSystem::ReachableButtons(std::vector<Button*>& out) {
    out.clear();
    std::vector<std::pair<std::vector<std::size_t>, Button*>> keyed;
    for (Button* button : pointer().buttons) {
        if (!button->isActiveAndEnabled() || !button->HasListeners() || !button->IsInteractableInHierarchy())
            continue;
        if (!CameraFor(*button->gameObject()) || ButtonAt(ScreenCentre(*button)) != button) continue;
        std::vector<std::size_t> key;
        if (TreeKey(*button->gameObject(), key)) keyed.emplace_back(std::move(key), button);
    }
    std::sort(keyed.begin(), keyed.end());
    for (auto& [key, button] : keyed) out.push_back(button);
}

// The observer may destroy the button, so it is looked up again before the click.
void EventSystem::Press(Button& button) {
    Handle<Button> pressed(&button);
    if (pointer().clickObserver) pointer().clickObserver(button);
    if (Button* still = pressed.Get()) still->Click();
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
    p.position = position;
    if (down) {
        Button* b = ButtonAt(position);
        // Set by whichever button is hit, interactable or not, and kept through the frame of the
        // release.
        p.overButton = b != nullptr;
        p.pressed = (b && b->IsInteractableInHierarchy()) ? b : nullptr;
    }
    // Handled after the press, so a tap that goes down and up within one frame still clicks.
    if (up) {
        Button* pressed = p.pressed.Get();
        // Cleared before the listeners run, so they see no button as pressed.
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
