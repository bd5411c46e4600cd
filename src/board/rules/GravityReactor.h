#pragma once
// The gravity logic of one cell. There is no central scheduler: the board asks every cell with a
// resting chip for one gravity step each frame (BoardHandler::CheckAllGravity), and a chip that
// starts to fall is carried on by the reactors of the cells it passes, each animating the fall
// into its own cell and handing the chip on when the animation ends. A chip belongs to the lower
// cell as soon as a step starts; its picture follows during the animation.
//
// Fall and landing routines belong to the reactor of the cell the chip falls into, so they end
// with the board; after every wait they check that the cell still holds the chip they move.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Quorvane {

class Cell;
class Chip;

class GravityReactor : public Component {
public:
    Handle<Cell> cell;
    float acceleration = 1000.0f;   // speed gained per second while falling, scene units/s^2
    float limitDropSpeed = 800.0f;  // highest fall speed, scene units/s
    float startVelocity = 300.0f;   // speed at which a fall starts, scene units/s
    Handle<Chip> chip;              // the chip this reactor is moving or last moved
    bool isRunningDown = false;     // a fall animation of this reactor is running
    Handle<Cell> waitingBehind;     // the cell whose falling chip this cell's chip waits for

    // One gravity step for this cell's chip: fall into the cell below, wait behind a falling chip
    // (unless that wait closes a round, WaitCloses), slide diagonally, or land.
    void CheckDrop();
    // The same for a caller that has already looked up this reactor's cell and its chip (the
    // board's walk over every cell), which are not looked up again.
    void CheckDrop(Cell& self, Chip& moving);
    // A chip has just arrived in this cell: it starts falling here.
    void StartRunDrop();
    // Moves the chip to the below-left (below-right) cell when that cell is free and nothing above
    // will fill it; waits in place behind a falling chip there, unless that wait closes a round
    // (WaitCloses). False when neither applies.
    bool Slide(bool isLeft);
    // `s` exists, holds no chip, is not fixed and takes part in gravity.
    bool IsDroppableCell(const Cell* s) const;
    // Something above will fill this cell: it has a generator, or the walk upwards meets a chip or a
    // generator before it leaves the board, reaches a hole or a fixed cell.
    bool IsShadowedCell() const;

    // The neighbours of the cell, seen in the direction its chips fall.
    Cell* GetNearCellDropDown() const;
    Cell* GetNearCellDropUp() const;
    Cell* GetNearCellDropLeft() const;
    Cell* GetNearCellDropRight() const;
    Cell* GetNearCellDropDownLeft() const;
    Cell* GetNearCellDropDownRight() const;

    // Starts the fall animation into this cell (stopping one still under way).
    void Drop();

    // Whether waiting behind the falling chip of `ahead` closes a round of chips that each wait
    // behind the next: a loop of cells all full of chips that count as falling, so none would
    // ever move and the board would never come to rest. The chip does not wait then; it lands
    // unless it can slide, and the others land after it.
    bool WaitCloses(const Cell& ahead) const;

protected:
    void Awake() override;

private:
    // The chip moves from where it is into this cell, faster every frame; then it is placed
    // exactly on the cell and the next gravity step runs.
    Routine PlayDrop();
    // The chip came to rest: one frame later it is analysed for a match, then it bounces.
    Routine ProcessDropping();
    void StartLanding();
    // The gravity step for the chip `moving` of this reactor's cell `self`, both already looked up.
    void StepFrom(Cell& self, Chip& moving);
    // Slide for the chip `moving` of this reactor's cell `self`, both already looked up.
    bool SlideFrom(Cell& self, Chip& moving, bool isLeft);
    // Hands `moving` from this cell to `target`, which carries the fall on.
    void MoveChipTo(Cell& target, Chip& moving);

    RoutineHandle dropRoutine_;
};

}  // namespace Quorvane
