#pragma once
// The toy ball, made from a 2 x 2 square: fired, it rolls in a straight or diagonal line, one cell
// every 0.1 s, bursting each cell as it enters it, until it leaves the board or meets a hole. A toy
// ball in its way is set rolling on in the same direction and this one bounces back. The cell the
// ball is on is rolling (the board is not stable) and takes no refill.
//
// It is not a firework: a double tap does not fire it and a swap never does; it is rolled by
// dragging it onto any neighbour, by a burst (in the burst's direction, or its own choice), or by
// the finale (a random straight direction). The roll belongs to the cell it starts from, so it
// outlives the ball chip, which is removed in the first step.
#include "board/elements/Cell.h"  // complete before the element headers use their cell handles
#include "board/elements/chips/SpecialChip.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Quorvane {

class Cell;

class ToyBall : public SpecialChip {
public:
    static constexpr int32_t powerUpPoints = 10;

    using SpecialChip::BurstSpecialChip;
    using SpecialChip::Initialize;
    // Draws at the chips' order and takes its place on the cell.
    void Initialize(BoardIngredient type_, Cell* cell) override;
    // Rolls in a random straight direction.
    void BurstSpecialChip() override;
    // Rolls towards `dir`; Null lets the ball pick one of the eight directions.
    void BurstSpecialChip(Side dir) override;
    // Gone, it rolls anew in a random straight direction from the cell it last stood on.
    FireAgainFrom FiringAfterLeaving() const override;
    void OnSpawned() override;

private:
    static Side RandomStraightSide();
    // The roll belongs to the cell; `ball` (null for a ball that has gone) is taken off in the
    // first step.
    static void RollFrom(Cell* cell, ToyBall* ball, Side dir);
    static Routine ProcessBurst(Handle<Cell> startCell, Handle<ToyBall> ball, Side dir);

    // The cell it was last fired from; a ball fired again after it has gone rolls anew from there.
    Handle<Cell> lastCell_;
};

}  // namespace Quorvane
