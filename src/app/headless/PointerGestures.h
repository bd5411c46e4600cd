#pragma once
// Player input for headless runs, through the same path as a real finger or mouse: events go to
// the headless backend one per frame, the engine turns them into the frame's pointer state, the
// level's input reader picks the board cell under it through the level camera, and the swap
// control takes it from there. Nothing here touches the board or the swap control directly.
//
//   PlaySwap(backend, {3, 4}, {4, 4});   // touch (3, 4), drag onto (4, 4), release: three frames
//
// or, for a runner that steps frames itself:
//
//   PointerGesture gesture = PointerGesture::Swap(*from, *to);
//   while (!gesture.done()) { gesture.FeedNext(backend); Engine::RunFrame(); }
//
// Positions of cells are board coordinates (x from the left, y from the bottom row). The pointer
// is a finger on a phone platform and the left mouse button elsewhere, as the input reader
// expects.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/model/BoardPosition.h"
#include "engine/Math.h"
#include "platform/Input.h"

namespace Quorvane {
class Button;
class GameObject;
class HeadlessBackend;
}  // namespace Quorvane

namespace Quorvane::App {

// Where the centre of a cell of the live board is on screen (pixels, origin lower-left), through
// the level's camera; nothing when there is no such cell or no camera.
std::optional<Vec2> CellScreenPosition(BoardPosition cell);
// Where a scene object (a popup's button) is on screen, through the level's camera.
std::optional<Vec2> ObjectScreenPosition(const GameObject* object);

// The names of an object and its parents from the scene root, joined by '/'.
std::string ObjectPath(const GameObject& object);
// The topmost active button of that path in the loaded scenes (a name without '/' matches the
// button object's own name, without regard to case), and a screen point at which a touch
// reaches it (its centre unless something else lies over the centre); nothing when no button of
// the path can be touched.
struct ButtonTarget {
    Button* button = nullptr;
    Vec2 screen;
};
std::optional<ButtonTarget> FindButton(const std::string& path);

class PointerGesture {
public:
    // Down on `from`; the next frame a move onto `to`; the frame after, up there.
    static PointerGesture Swap(Vec2 from, Vec2 to);
    // Down, and up on the next frame.
    static PointerGesture Tap(Vec2 at);

    bool done() const { return next_ >= events_.size(); }
    // Hands the next event to the backend; it reaches the game in the next frame.
    void FeedNext(HeadlessBackend& backend);
    const std::vector<PointerEvent>& events() const { return events_; }

private:
    std::vector<PointerEvent> events_;
    std::size_t next_ = 0;
};

// Plays the gesture, one event and one frame at a time.
void Play(HeadlessBackend& backend, PointerGesture gesture);
// A swap of two cells (any two: the swap control decides what they mean) / a tap on a cell / a tap
// at a screen point. False, and nothing sent, when a cell has no screen position.
bool PlaySwap(HeadlessBackend& backend, BoardPosition from, BoardPosition to);
bool PlayTap(HeadlessBackend& backend, BoardPosition cell);
void PlayTapAt(HeadlessBackend& backend, Vec2 screen);

}  // namespace Quorvane::App
