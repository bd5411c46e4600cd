#include "board/elements/chips/SpecialChip.h"

#include "board/Board.h"
#include "board/elements/Cell.h"
#include "engine/Graphics.h"

namespace Quorvane {

void PlainSpecialChip::Initialize(BoardIngredient type_, Cell* cell) {
    SpecialChip::Initialize(type_, cell);
    if (SpriteRenderer* renderer = Sprite()) renderer->orderInLayer = Board::orderInLayerBasis;
    if (cell) cell->SetChip(this);
}

}  // namespace Quorvane
