#pragma once
// Fireworks: the special chips that a double tap fires and that an accepted swap fires. The line
// bombs sweep their row or column outward, one pass every 0.04 s; the round bomb bursts the 3 x 3
// square around it; the three diamond fireworks burst the cells within 1, 2 or 3 steps. All of them
// burst without knocking on neighbours and with the cell highlight.
//
// Each firework guards itself with its cell's bursting status: while it is set, a burst that
// reaches the cell removes the chip there instead of firing again. A firework remembers the cell it
// last stood on, so firing it again after it has gone (the finale fires a list taken beforehand)
// acts on that cell: the chip there is removed while the cell is still bursting, otherwise the
// whole pattern fires again around it. A chip whose object went back to the pool is fired again
// through FiringAfterLeaving, on the cell its board recorded, never through the object, which may
// be a new chip by then.
//
//   if (auto* firework = dynamic_cast<Firecracker*>(chip)) firework->BurstSpecialChip();
#include <cstdint>

#include "board/elements/Cell.h"  // complete before the element headers use their cell handles
#include "board/elements/chips/SpecialChip.h"
#include "engine/Object.h"

namespace Quorvane {

class Cell;

class Firecracker : public SpecialChip {
public:
    using SpecialChip::BurstSpecialChip;
    using SpecialChip::Initialize;
    // Draws at the chips' order and takes its place on the cell.
    void Initialize(BoardIngredient type_, Cell* cell) override;
    void OnSpawned() override;

protected:
    // The cell it stands on, or the one it stood on when it was last fired; null for neither.
    Cell* FiringCell();

private:
    Handle<Cell> lastCell_;
};

// Clears its row: a sweep from its cell towards both edges, width - 1 passes 0.04 s apart.
class HorizontalBomb : public Firecracker {
public:
    using Firecracker::BurstSpecialChip;
    void BurstSpecialChip() override;
    FireAgainFrom FiringAfterLeaving() const override;
};

// Clears its column: a sweep from its cell towards both edges, height - 1 passes 0.04 s apart.
class VerticalBomb : public Firecracker {
public:
    using Firecracker::BurstSpecialChip;
    void BurstSpecialChip() override;
    FireAgainFrom FiringAfterLeaving() const override;
};

// Bursts the 3 x 3 square around it at once; a toy ball beside it rolls away from it.
class RoundBomb : public Firecracker {
public:
    using Firecracker::BurstSpecialChip;
    void BurstSpecialChip() override;
    FireAgainFrom FiringAfterLeaving() const override;
};

// The diamond fireworks, placed only by level data: radius 1 (5 cells), 2 (13) and 3 (25).
// A toy ball they hit picks its own direction.
class Popper : public Firecracker {
public:
    using Firecracker::BurstSpecialChip;
    static constexpr int32_t powerUpPoints = 15;
    void BurstSpecialChip() override;
    FireAgainFrom FiringAfterLeaving() const override;
};

class PopperPack : public Firecracker {
public:
    using Firecracker::BurstSpecialChip;
    static constexpr int32_t powerUpPoints = 20;
    void BurstSpecialChip() override;
    FireAgainFrom FiringAfterLeaving() const override;
};

class RocketPack : public Firecracker {
public:
    using Firecracker::BurstSpecialChip;
    static constexpr int32_t powerUpPoints = 30;
    void BurstSpecialChip() override;
    FireAgainFrom FiringAfterLeaving() const override;
};

}  // namespace Quorvane
