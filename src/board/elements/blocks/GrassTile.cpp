/*
 * Lays grass in the cell's carpet slot and wears it down a level per burst; unlike a box or jail
 * it leaves isFixed alone.
 */
#include "board/elements/blocks/GrassTile.h"

#include "board/Board.h"
#include "board/elements/Cell.h"

namespace Quorvane {
namespace {

constexpr Block::Kind kKind{IngameEffectType::GrassTile1, 2, Board::orderInLayerCarpet,
                            IngameEffectType::EffBurstGrass};

}  // namespace

void GrassTile::Initialize(BoardIngredient type_, Cell* cell, int32_t level) {
    Place(type_, cell, level, kKind);
    if (cell) cell->SlotCarpet = this;
}

void GrassTile::BurstBlock() {
    LoseLevel(kKind, "pt_sfx_ingame_obj_leaf");
}

void GrassTile::LeaveCell(Cell& cell) {
    // The slot is emptied only while it still holds this grass.
    if (cell.SlotCarpet.Get() == this) cell.SlotCarpet.Reset();
}

}  // namespace Quorvane
