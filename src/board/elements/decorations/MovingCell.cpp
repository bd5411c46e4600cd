// Moving cells: after a turn each one travels its distance towards its direction, with everything on
// it, and the next move takes it back.
#include "board/elements/decorations/MovingCell.h"

#include <string>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "framework/Debug.h"

namespace Quorvane {

void MovingCell::Initialize(BoardIngredient type_, Cell* cell) {
    Place(type_, cell, Board::orderInLayerTile);
}

void MovingCell::SetData(Side direction_, int32_t distance_) {
    direction = direction_;
    distance = distance_;
}

void MovingCell::Move(float duration) {
    Cell* cell = curCell.Get();
    if (!cell) return;
    const BoardPosition target = cell->pos + distance * SideOffset(direction);
    if (!IsInsideBoard(target)) {
        // A checked level never asks this; the cell stays rather than leave the grid.
        Debug::LogError("the moving cell at " + std::to_string(cell->pos.x) + "x" +
                        std::to_string(cell->pos.y) + " would leave the board; it stays where it is");
        targetPos = cell->pos;
        return;
    }
    targetPos = target;
    direction = MirrorSide(direction);
    Tweens::LocalMove(cell->gameObject(), Board::GetPositionByBoardPos(targetPos), duration);
}

void MovingCell::SetNewPositionAfterMoving() {
    Cell* cell = curCell.Get();
    if (!cell || !IsInsideBoard(targetPos)) return;
    if (BoardHandler* handler = cell->boardHandler.Get()) {
        // The old entry goes unless a cell moved there before this one in the same move (cells
        // shuttling in line swap that order on the way back); dropping it would lose that cell.
        if (handler->GetCell(cell->pos) == cell) {
            handler->ChangePositionOfCell(cell->pos, targetPos, cell);
        } else {
            handler->ChangePositionOfCell(targetPos, cell);
        }
    }
    cell->PlaceAt(targetPos);
}

}  // namespace Quorvane
