/*
 * Plays swaps and taps on a level through the headless backend, as pointer events instead of
 * direct calls into the board. A board position is turned into a screen point by way of its cell's
 * object and the level camera, a gesture is built from such points, and its events are fed one per
 * engine frame.
 */
#include "app/PointerGestures.h"

#include "backends/headless/HeadlessBackend.h"
#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "play/level/Game.h"
#include "play/level/IngameManager.h"
#include "play/level/InputModule.h"

namespace Quorvane::App {
namespace {

// Null while no game exists, which makes the position lookups below return nothing.
const Camera* LevelCamera() {
    return Game::HasInstance() ? Game::Instance()->gameCamera.Get() : nullptr;
}

PointerEvent Event(PointerEvent::Kind kind, Vec2 at) {
    return PointerEvent{kind, at, InputModule::IsMobilePlatform(), 0};
}

}  // namespace

std::optional<Vec2> CellScreenPosition(BoardPosition cell) {
    const BoardHandler* handler = IngameManager::boardHandler();
    // Either a board that is not there or a position without a cell gives nullopt, so callers need
    // not check the position first.
    const Cell* found = handler ? handler->GetCell(cell) : nullptr;
    if (!found) return std::nullopt;
    return ObjectScreenPosition(found->gameObject());
}

std::optional<Vec2> ObjectScreenPosition(const GameObject* object) {
    const Camera* camera = LevelCamera();
    if (!camera || !object) return std::nullopt;
    return camera->WorldToScreenPoint(object->position());
}

PointerGesture PointerGesture::Swap(Vec2 from, Vec2 to) {
    PointerGesture gesture;
    // The Move already lies on the target, so the drag is a single jump: a swap is three events
    // and takes three frames, a tap two.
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
    // Feeding a finished gesture does nothing, so a caller may go on calling this every frame.
    if (done()) return;
    backend.Inject(events_[next_++]);
}

void Play(HeadlessBackend& backend, PointerGesture gesture) {
    // A frame runs after each event, so the press is handled before the move or release arrives.
    while (!gesture.done()) {
        gesture.FeedNext(backend);
        Engine::RunFrame();
    }
}

bool PlaySwap(HeadlessBackend& backend, BoardPosition from, BoardPosition to) {
    // Both points are worked out before the first event, because the frames in between may move
    // the cells. If either is lacking, nothing is injected and no frame runs.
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
