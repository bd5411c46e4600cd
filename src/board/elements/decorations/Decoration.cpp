/*
 * Shared placing step that moving and rotating cells run from their own Initialize.
 */
#include "board/elements/decorations/Decoration.h"

#include "board/elements/Cell.h"
#include "engine/Assert.h"
#include "engine/Graphics.h"

namespace Quorvane {

void Decoration::Place(BoardIngredient type_, Cell* cell, int orderInLayer) {
    QUORVANE_ASSERT(cell, "a decoration is placed on a cell");
    Element::Initialize(type_, cell);
    curCell = cell;
    // Without a sprite renderer the decoration is still placed; only the draw order is skipped.
    if (SpriteRenderer* renderer = Sprite()) renderer->orderInLayer = orderInLayer;
}

}  // namespace Quorvane
