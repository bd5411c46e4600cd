/*
 * Turns board cells and scene buttons into screen points, and screen points into pointer events
 * played one per frame. Cells and buttons are both projected through the level's camera, so a
 * point is only as current as the frame it was computed in. Button lookup walks the active objects
 * of the loaded scenes, then asks the event system which button a touch at a candidate point would
 * reach. The gesture object holds a fixed list of events and a cursor; the play functions
 * alternate feeding it and running a frame.
 */
#include "app/headless/PointerGestures.h"

#include <algorithm>
#include <cctype>

#include "backends/headless/HeadlessBackend.h"
#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "play/level/Game.h"
#include "play/level/IngameManager.h"
#include "play/level/InputModule.h"

namespace Quorvane::App {
namespace {

// The level's camera; outside a level (the lobby, the loader) the main camera, which maps the
// screen the same way.
const Camera* LevelCamera() {
    // A game whose camera reference is empty also falls through to the main camera.
    if (Game::HasInstance())
        if (const Camera* camera = Game::Instance()->gameCamera.Get()) return camera;
    return Camera::main();
}

PointerEvent Event(PointerEvent::Kind kind, Vec2 at) {
    return PointerEvent{kind, at, InputModule::IsMobilePlatform(), 0};
}

}  // namespace

std::optional<Vec2> CellScreenPosition(BoardPosition cell) {
    const BoardHandler* handler = IngameManager::boardHandler();
    // No handler and no such cell end the same way, as an empty result.
    const Cell* found = handler ? handler->GetCell(cell) : nullptr;
    if (!found) return std::nullopt;
    return ObjectScreenPosition(found->gameObject());
}

std::optional<Vec2> ObjectScreenPosition(const GameObject* object) {
    const Camera* camera = LevelCamera();
    if (!camera || !object) return std::nullopt;
    return camera->WorldToScreenPoint(object->position());
}

std::string ObjectPath(const GameObject& object) {
    std::string path = object.name();
    // Parents are put in front while climbing, so the root comes first: btnPlay under Panel under
    // Popup gives Popup/Panel/btnPlay.
    for (const GameObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
    return path;
}

namespace {

bool SameNameInAnyCase(const std::string& a, const std::string& b) {
    // The four-iterator form also compares lengths, so a mere prefix does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Recorded scripts name a button by its whole path; hand-written ones by its name ("btnPlay").
bool Matches(const GameObject& object, const std::string& path) {
    // A path containing a slash must match whole and in exact case; only bare names ignore case.
    return path.find('/') == std::string::npos ? SameNameInAnyCase(object.name(), path) : ObjectPath(object) == path;
}

void CollectButtons(const GameObject& object, const std::string& path, std::vector<Button*>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.activeInHierarchy()) return;
    if (Button* button = object.GetComponent<Button>())
        if (button->isActiveAndEnabled() && Matches(object, path)) out.push_back(button);
    // Parents are collected before their children, and siblings in order; FindButton tries matches
    // in that sequence.
    for (const auto& child : object.children()) CollectButtons(*child, path, out);
}

// A screen point inside the button at which the touch reaches it: the centre, or else a point of
// a grid over its rectangle.
std::optional<Vec2> TouchPoint(Button& button) {
    const Camera* camera = LevelCamera();
    if (!camera) return std::nullopt;
    constexpr int kSteps = 4;
    for (int i = 0; i <= kSteps * kSteps + kSteps; ++i) {
        Vec3 local{0, 0, 0};
        if (i > 0) {
            const int k = i - 1;
            // Column and row come from k with five points to a row: k = 7 is column 2, row 1, so x
            // is 0 and y is -0.245 of the height. The factor 0.98 keeps edge points just inside
            // the rectangle.
            local.x = button.size.x * (static_cast<float>(k % (kSteps + 1)) / kSteps - 0.5f) * 0.98f;
            local.y = button.size.y * (static_cast<float>(k / (kSteps + 1)) / kSteps - 0.5f) * 0.98f;
        }
        const Vec2 screen = camera->WorldToScreenPoint(button.gameObject()->TransformPoint(local));
        // Being inside the rectangle is not enough: where another button would take the touch, the
        // point is rejected.
        if (EventSystem::ButtonAt(screen) == &button) return screen;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ButtonTarget> FindButton(const std::string& path) {
    std::vector<Button*> buttons;
    auto visit = [&](const Scene& scene) {
        for (GameObject* root : scene.GetRootGameObjects()) CollectButtons(*root, path, buttons);
    };
    for (std::size_t i = 0; i < SceneManager::sceneCount(); ++i)
        if (const Scene* scene = SceneManager::GetSceneAt(i)) visit(*scene);
    visit(SceneManager::PersistentScene());
    // With several matches, the first that a touch can reach wins; one covered at every tried
    // point is passed over. The persistent scene's buttons come last.
    for (Button* button : buttons)
        if (std::optional<Vec2> at = TouchPoint(*button)) return ButtonTarget{button, *at};
    return std::nullopt;
}

PointerGesture PointerGesture::Swap(Vec2 from, Vec2 to) {
    PointerGesture gesture;
    // The release repeats the position of the move, so the pointer goes up on the second cell.
    gesture.events_ = {Event(PointerEvent::Kind::Down, from), Event(PointerEvent::Kind::Move, to),
                       Event(PointerEvent::Kind::Up, to)};
    return gesture;
}

PointerGesture PointerGesture::Tap(Vec2 at) {
    PointerGesture gesture;
    gesture.events_ = {Event(PointerEvent::Kind::Down, at), Event(PointerEvent::Kind::Up, at)};
    return gesture;
}

void PointerGesture::FeedNext(HeadlessBackend& backend) {
    // A finished gesture sends nothing, which also keeps the index within the list.
    if (done()) return;
    backend.Inject(events_[next_++]);
}

// The gesture is taken by value, so the caller's copy does not advance. A swap runs three frames,
// a tap two.
void Play(HeadlessBackend& backend, PointerGesture gesture) {
    while (!gesture.done()) {
        gesture.FeedNext(backend);
        Engine::RunFrame();
    }
}

bool PlaySwap(HeadlessBackend& backend, BoardPosition from, BoardPosition to) {
    // Both points are resolved before the first event, so a missing second cell cannot leave a
    // press without its release. They are not recomputed while the gesture's frames run.
    const std::optional<Vec2> a = CellScreenPosition(from);
    const std::optional<Vec2> b = CellScreenPosition(to);
    if (!a || !b) return false;
    Play(backend, PointerGesture::Swap(*a, *b));
    return true;
}

bool PlayTap(HeadlessBackend& backend, BoardPosition cell) {
    const std::optional<Vec2> at = CellScreenPosition(cell);
    if (!at) return false;
    Play(backend, PointerGesture::Tap(*at));
    return true;
}

void PlayTapAt(HeadlessBackend& backend, Vec2 screen) {
    Play(backend, PointerGesture::Tap(screen));
}

}  // namespace Quorvane::App
