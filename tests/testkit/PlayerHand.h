#pragma once
// The player's hand on a game a test plays frame by frame: raw pointer events on the headless
// backend as a mouse gives them, each followed by the frames it is held or left for, so a test
// can play as unevenly as a person does (held presses, slow drags, pauses between two clicks).
#include "app/headless/HeadlessPlay.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Math.h"

namespace Quorvane::Testing {

struct Hand {
    HeadlessBackend& backend;
    App::HeadlessPlay& play;

    // The middle of board cell (x, y) on screen.
    static Vec2 At(int x, int y);
    void Frames(int n);
    // The event's own frame, then `hold` (or `after`) frames more.
    void Down(Vec2 at, int hold);
    void Move(Vec2 to, int hold);
    void Up(Vec2 at, int after);
    void Click(Vec2 at, int hold, int after);
};

}  // namespace Quorvane::Testing
