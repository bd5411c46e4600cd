/*
 * Puts a jail in the cell's layered slot and keeps the cell fixed until LoseLevel, called from
 * BurstBlock, takes the last level and LeaveCell releases it.
 */
#include "board/elements/blocks/SpringJail.h"

#include "board/Board.h"
#include "board/elements/Cell.h"

namespace Quorvane {
namespace {

constexpr Block::Kind kKind{IngameEffectType::SpringJail1, 3, Board::orderInLayerLayered,
                            IngameEffectType::EffBurstBox};

}  // namespace

void SpringJail::Initialize(BoardIngredient type_, Cell* cell, int32_t level) {
    Place(type_, cell, level, kKind);
    if (cell) cell->SlotLayered = this;
    ResetCurrentCellStatus();
}

void SpringJail::ResetCurrentCellStatus() {
    if (Cell* cell = curCell.Get()) cell->isFixed = true;
}

void SpringJail::BurstBlock() {
    // Level 3 or 2 leaves something standing and plays fence_2; level 1 leaves 0 and plays
    // fence_1.
    LoseLevel(kKind, curLevel - 1 <= 0 ? "pt_sfx_ingame_obj_fence_1" : "pt_sfx_ingame_obj_fence_2");
}

void SpringJail::LeaveCell(Cell& cell) {
    if (cell.SlotLayered.Get() == this) cell.SlotLayered.Reset();
    cell.isFixed = false;
}

}  // namespace Quorvane
