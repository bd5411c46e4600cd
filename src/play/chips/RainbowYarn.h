#pragma once
// The rainbow yarn, made from a line of five: fired against a colour, it spins, then spins every
// chip of that colour one after another (0.1 s apart), and after 0.6 s plus 0.1 s per chip they all
// pop together and the yarn leaves its cell. Swapped with a colour chip it clears that colour;
// reached by a burst or fired by the finale it draws a colour with the level's drop weights.
//
// The yarn holds no cell while it runs: its targets may fall, be swapped or burst meanwhile, and
// the last bursts act on whatever cells they are in then. A burst that reaches the yarn during a
// run starts a second run; both belong to the yarn chip, so whichever ends first removes the yarn
// and the other stops unfinished. The yarn itself counts as popping from the moment it is fired
// until it has gone: it is not swapped or moved by gravity, and the board is not still.
//
// It is not a firework: a double tap does not fire it.
#include "board/elements/Cell.h"  // complete before the element headers use their cell handles
#include "board/elements/chips/SpecialChip.h"
#include "engine/Routine.h"

namespace Quorvane {

class RainbowYarn : public SpecialChip {
public:
    using SpecialChip::BurstSpecialChip;
    using SpecialChip::Initialize;
    // Draws at the chips' order and takes its place on the cell.
    void Initialize(BoardIngredient type_, Cell* cell) override;
    // Clears a colour drawn with the level's drop weights (none when no colour can be drawn).
    void BurstSpecialChip() override;
    // Clears every chip of `type_`. Nothing once the yarn has left the board.
    void BurstSpecialChip(BoardIngredient type_) override;

private:
    Routine PlayBurstingEffect(BoardIngredient type_);
};

}  // namespace Quorvane
