/*
 * Empties the cell map and the decoration lists; BoardHandler::RemoveBoard destroys the objects.
 */
#include "board/Board.h"

namespace Quorvane {

void Board::RemoveAllDatas() {
    cells.fill({});
    startingConveyors.clear();
    rotatingCells.clear();
    movingCells.clear();
}

}  // namespace Quorvane
