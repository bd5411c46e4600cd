#pragma once
// Turns touches on board cells into player actions. The first touched cell with a chip is selected
// (the board's chip selector marks it); a second cell decides the action: a straight neighbour
// swaps, any neighbour of a selected toy ball rolls it, the selected firework tapped again fires,
// and a farther cell moves the selection. Every accepted action costs a move (IngameManager::
// TrunEnd); a swap that makes nothing swaps back for free.
//
// The swap routine belongs to the board root and holds its cells and chips by handle, so removing
// the board in the middle of a swap ends it quietly. While chips move, the cells' isSwapping flag
// keeps other swaps, gravity and bursts away and keeps the board from counting as still.
#include <functional>
#include <optional>
#include <utility>

#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/Singleton.h"

namespace Quorvane {

// An action the swap control took from the player's touches: a swap (or a toy ball's roll) from
// the selected cell onto `second`, or a firework on `first` fired by a second tap. The selection
// the actions start from is told too: `first` selected, or the selection dropped.
struct PlayerAction {
    enum class Kind { Swap, Fire, Select, Deselect };
    Kind kind = Kind::Swap;
    BoardPosition first;
    BoardPosition second;
};

class ControlManager : public AutoSingleton<ControlManager> {
public:
    // Hears every action the moment it is taken (recordings of play; process-wide).
    static inline std::function<void(const PlayerAction&)> onAction;

    static constexpr float swapArcConstant = 3.14f;     // the half turn of the sine that bows a swap
    static constexpr float swapArcHeight = 0.2f;        // how far the chips pass beside the line, world units
    static constexpr float leadingPulseScale = 1.1f;    // the chip that moves first grows ...
    static constexpr float followingPulseScale = 0.9f;  // ... while the other shrinks
    static constexpr float stuckForward = 5.0f;         // the blocked nudge, picture units
    static constexpr float stuckBack = -3.0f;
    static constexpr float stuckStepSeconds = 0.1f;

    Handle<Cell> pressed1stCell;
    Handle<Cell> pressed2ndCell;
    float swapDuration = 0.2f;
    // While set, the only action taken is the swap of these two cells (either way round): a
    // guided move. Any other touch is refused (a cell outside it is not even selected); the
    // guided swap, once taken, clears it.
    std::optional<std::pair<BoardPosition, BoardPosition>> guidedSwap;

    // The manager if one exists, without making one.
    static ControlManager* Existing() { return registered().Get(); }

    // A touch begins on a board object (or the selection moves onto one).
    void TouchBegin(GameObject* pressedObj);
    // The touch goes on over a board object, or over none.
    void TouchDrag(GameObject* pressedObj);
    // Forgets both cells and hides the chip selector.
    void TouchOff();
    void CheckToSwap();
    void CheckToBurstTheSpecialChip();

    // The swap of the chips of two straight neighbours: blocked, accepted and resolved, or swapped
    // back. Runs on the board root.
    static Routine SwapTwoItemsRoutine(Handle<Cell> cellA, Handle<Cell> cellB, float swapDuration);
    // The two chips trade places over `swapDuration`, bowing past each other; either may be none.
    // The cells the chips start in are held (isSwapping) until the end, also when a chip leaves
    // its cell meanwhile; a chip that has left is not moved any more.
    static Routine AnimateSwap(Handle<Chip> a, Handle<Chip> b, Vec3 PosA, Vec3 PosB, bool isReturn,
                               float swapDuration);
    // The nudge of a blocked swap: the chip's picture leans towards the target and back.
    static Routine PlayStuck(Handle<Chip> target, Vec3 fromPos, Vec3 toPos);

private:
    void ShowChipSelector(const Cell& cell);
};

}  // namespace Quorvane
