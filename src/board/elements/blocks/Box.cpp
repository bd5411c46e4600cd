/*
 * Runs a box's life on its cell: Initialize takes the base slot and fixes the cell, BurstBlock
 * takes off one level, and LeaveCell frees both once LoseLevel finds none left.
 */
#include "board/elements/blocks/Box.h"

#include "board/Board.h"
#include "board/elements/Cell.h"

namespace Quorvane {
namespace {

constexpr Block::Kind kKind{IngameEffectType::Box1, 5, Board::orderInLayerBasis,
                            IngameEffectType::EffBurstBox};

}  // namespace

void Box::Initialize(BoardIngredient type_, Cell* cell, int32_t level) {
    Place(type_, cell, level, kKind);
    if (cell) cell->SlotBase = this;
    ResetCurrentCellStatus();
}

void Box::ResetCurrentCellStatus() {
    if (Cell* cell = curCell.Get()) cell->isFixed = true;
}

void Box::BurstBlock() {
    // The sound follows the level that remains: from 5 or 4 it is box_3, from 3 or 2 box_2, and
    // the last level plays box_1.
    const int32_t next = curLevel - 1;
    const char* sound = next >= 3   ? "pt_sfx_ingame_obj_box_3"
                        : next >= 1 ? "pt_sfx_ingame_obj_box_2"
                                    : "pt_sfx_ingame_obj_box_1";
    LoseLevel(kKind, sound);
}

void Box::LeaveCell(Cell& cell) {
    if (cell.SlotBase.Get() == this) cell.SlotBase.Reset();
    cell.isFixed = false;
}

}  // namespace Quorvane
