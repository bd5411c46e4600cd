/*
 * Sends pointer events to the headless backend and plays the frames that follow each one, with
 * Click built from Down and Up.
 */
#include "PlayerHand.h"

namespace Quorvane::Testing {

Vec2 Hand::At(int x, int y) {
    // The cell must be one that BoardScreenPosition has a position for.
    return *App::HeadlessPlay::BoardScreenPosition(BoardPosition{x, y});
}

void Hand::Frames(int n) {
    for (int i = 0; i < n; ++i) play.Frame();
}

void Hand::Down(Vec2 at, int hold) {
    backend.PointerDown(at, false);
    // A hold of 0 still plays one frame, a hold of 3 plays four.
    Frames(1 + hold);
}

void Hand::Move(Vec2 to, int hold) {
    backend.PointerMove(to, false);
    Frames(1 + hold);
}

void Hand::Up(Vec2 at, int after) {
    backend.PointerUp(at, false);
    Frames(1 + after);
}

void Hand::Click(Vec2 at, int hold, int after) {
    Down(at, hold);
    Up(at, after);
}

}  // namespace Quorvane::Testing
