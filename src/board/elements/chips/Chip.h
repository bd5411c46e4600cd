#pragma once
// Chips: everything that occupies a cell's base slot and falls with gravity. A chip pops when it is
// burst and bounces when it lands; colour chips match, toy mice never do.
#include <cstdint>

#include "board/elements/Element.h"
#include "engine/Routine.h"

namespace Quorvane {

class Cell;
struct Solution;

class Chip : public Element {
public:
    float dropSpeed = 0;             // current fall speed, scene units per second
    int32_t markOfDiagonalMove = 0;  // -1 after a slide to the below-left cell, +1 below-right
    bool isDropping = false;         // falling
    bool isPopping = false;          // being removed or merged

    // Removes the chip from the board over 0.2 s: the picture shrinks, the goals hear of it, and
    // then the cell lets it go.
    void Pop();
    // The landing bounce of the picture (nothing while popping).
    void Bounce();
    // Flies into `targetCell`, where the match's special chip is made.
    void Merge(Cell* targetCell, const Solution& solution);
    // The sound of the special chip the match's shape makes; none for shapes that make none.
    void PlaySoundWhenSpecialBlockMake(const Solution& solution);

protected:
    void ResetForReuse() override;
    // Draws at the chips' order and takes its place in the cell's base slot.
    void PlaceOnCell(Cell* cell);

private:
    Routine PopRoutine();
    Routine StraightBounce();
    Routine DiagonalBounce(int32_t d);
    Routine PlayMerge(Handle<Cell> targetCell, Solution solution);

    RoutineHandle bounceRoutine_;
};

}  // namespace Quorvane
