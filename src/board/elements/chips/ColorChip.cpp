/*
 * Sets up a colour chip through the base class, then places it.
 */
#include "board/elements/chips/ColorChip.h"

#include "board/elements/Cell.h"

namespace Quorvane {

void ColorChip::Initialize(BoardIngredient type_, Cell* cell) {
    Chip::Initialize(type_, cell);
    PlaceOnCell(cell);
}

}  // namespace Quorvane
