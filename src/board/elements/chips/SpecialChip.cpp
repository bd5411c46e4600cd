#include "board/elements/chips/SpecialChip.h"

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "engine/Graphics.h"

namespace Quorvane {

void SpecialChip::OnDespawned() {
    // Still the old chip here: the handle it had is the one the finale holds.
    if (Cell* cell = curCell.Get())
        if (BoardHandler* board = cell->boardHandler.Get()) board->NoteSpecialChipLeft(id(), cell);
    Chip::OnDespawned();
}

void PlainSpecialChip::Initialize(BoardIngredient type_, Cell* cell) {
    SpecialChip::Initialize(type_, cell);
    if (SpriteRenderer* renderer = Sprite()) renderer->orderInLayer = Board::orderInLayerBasis;
    if (cell) cell->SetChip(this);
}

}  // namespace Quorvane
