#pragma once
// The rainbow yarn, made from a line of five: fired against a colour, it spins, then spins every
// chip of that colour one after another (0.1 s apart), and after 0.6 s plus 0.1 s per chip they all
// pop together and the yarn leaves its cell. Swapped with a colour chip it clears that colour;
// reached by a burst or fired by the finale it draws a colour with the level's drop weights.
//
// The yarn holds no cell while it runs: its targets may fall, be swapped or burst meanwhile, and
// the last bursts act on whatever cells they are in then. A burst that reaches the yarn during a
// run starts a second run; both belong to the yarn chip, so whichever ends first removes the yarn
// and the other stops unfinished. The yarn does not hold its own cell either: while it runs it
// falls like any chip and can be swapped as the pairing table allows (with a colour chip that
// starts another run of that colour). The board may count as still meanwhile, so whatever decides
// the level's end asks AnyRunning first: a colour still to clear may complete the goals.
//
// It is not a firework: a double tap does not fire it.
#include <cstdint>

#include "board/elements/Cell.h"  // complete before the element headers use their cell handles
#include "board/elements/chips/SpecialChip.h"
#include "engine/Routine.h"

namespace Quorvane {

class BoardHandler;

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

    // A run is under way (its colour has not popped yet).
    bool IsRunning() const { return runs_ > 0; }
    // A yarn on one of the board's cells is running.
    static bool AnyRunning(const BoardHandler& board);

protected:
    void ResetForReuse() override;

private:
    class RunCount;
    Routine PlayBurstingEffect(BoardIngredient type_);

    int32_t runs_ = 0;
};

}  // namespace Quorvane
