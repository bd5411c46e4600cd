#pragma once
// The base of every special chip: bombs, fireworks, the rainbow yarn and the toy ball. It adds the
// three firing operations (slots 4 to 6), which do nothing here; each kind of special chip fires in
// its own way.
#include "board/elements/chips/Chip.h"
#include "board/model/Side.h"

namespace Quorvane {

class SpecialChip : public Chip {
public:
    // Fired on its own (tapped twice, left over at the end, reached by a burst).
    virtual void BurstSpecialChip() {}
    // Fired with a direction (a toy ball hit by a burst rolls that way).
    virtual void BurstSpecialChip(Side direction) { (void)direction; }
    // Fired against a chip type (a rainbow yarn swapped with a colour chip clears that colour).
    virtual void BurstSpecialChip(BoardIngredient type_) { (void)type_; }

    // What firing this kind of chip again does once the chip has left the board, acting on the
    // cell it last stood on (the finale fires a list taken beforehand, and a chip an earlier one set
    // off is fired again). It needs no object: the chip's own may be a new chip by then. Null when
    // a chip that has gone does nothing.
    using FireAgainFrom = void (*)(Cell* lastCell);
    virtual FireAgainFrom FiringAfterLeaving() const { return nullptr; }

    // A chip put back in the pool tells its board where it last stood (see
    // BoardHandler::NoteSpecialChipLeft).
    void OnDespawned() override;
};

// The special chip the board's own templates carry until a kind's firing behaviour registers its
// own template under the same name: it takes its place on the cell like a colour chip and fires
// nothing.
class PlainSpecialChip : public SpecialChip {
public:
    using SpecialChip::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell) override;
};

}  // namespace Quorvane
