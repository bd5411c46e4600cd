#pragma once
// The board played with keys (or a gamepad, which the backend maps onto the same keys): a frame
// over one cell that the arrows move, Space or Return to pick the chip under it, an arrow after a
// pick to swap it with that neighbour, Escape to drop the pick or else to pause. Every action goes
// through the swap control as the pointer's would (ControlManager::TouchBegin for a tap,
// TouchDrag for a drag onto the neighbour, TouchOff for a dropped pick), so the rules are the same
// and written once; the pick is the swap control's selection, whoever made it.
//
// The cursor starts on (0, 0), the bottom-left cell, and is hidden until the first key press,
// which only shows it (Escape acts at once); pointer players never see it. It draws a picture and
// nothing else: no gameplay draw, no change to the board. While the level runs with no popup or
// tutorial page over it, the cursor takes the keys from the buttons' focus (KeyFocus).
//
// The window losing the keyboard (the player switched away) pauses a running level, as the HUD's
// option button does.
#include <functional>

#include "board/model/BoardPosition.h"
#include "engine/Component.h"
#include "engine/KeyFocus.h"
#include "engine/Object.h"

namespace Quorvane {

class GameObject;

class BoardCursor : public Component, public KeyTaker {
public:
    static constexpr const char* pictureName = "BoardCursor";

    // The level's cursor, or null.
    static BoardCursor* Existing();

    BoardPosition position() const { return position_; }
    bool shown() const { return shown_; }
    // The swap control holds a picked chip.
    static bool picked();

    bool TakesKeys() const override;

    // Where an arrow moves the cursor from `from` by (dx, dy): the next cell that way, over any
    // holes in between; `from` itself when no cell lies that way within the board.
    static BoardPosition Step(BoardPosition from, int dx, int dy, const std::function<bool(BoardPosition)>& isCell);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Move(int dx, int dy);
    void Confirm();
    void Cancel();
    void Place();

    BoardPosition position_{0, 0};
    bool shown_ = false;
    Handle<GameObject> frame_;
};

}  // namespace Quorvane
