// The exit marker sits on the edge of its cell that chips leave by, turned with the cell's drop
// direction, and marks the cell as an exit for toy mice.
#include "board/elements/decorations/BringDownGoal.h"

#include "board/Board.h"
#include "board/Utils.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"

namespace Quorvane {

void BringDownGoal::Initialize(BoardIngredient type_, Cell* cell) {
    Element::Initialize(type_, cell);
    curCell = cell;
    if (cell) cell->isBringDownGoal = true;
}

void BringDownGoal::Start() {
    Cell* cell = curCell.Get();
    if (!cell) return;
    const DropDirection direction = cell->DropDir();
    gameObject()->SetLocalPosition(Utils::GetNormalizedEndPositionOfDirection(direction) *
                                   (Board::cellSize * 0.5f));
    gameObject()->SetLocalRotationZ(Utils::GetRotationOfDirection(direction));
}

}  // namespace Quorvane
