// How a match larger than three resolves. Until special chips are made from merges, a merging chip
// is burst in place like a chip of a plain match: it pops, knocks on its neighbours and counts
// towards its colour goal, and no special chip appears.
#include "board/BoardHandler.h"
#include "board/Cell.h"
#include "board/Chip.h"

namespace Quorvane {

void Chip::Merge(Cell* targetCell, const Solution& solution) {
    (void)targetCell;
    (void)solution;
    Cell* cell = curCell.Get();
    BoardHandler* handler = cell ? cell->boardHandler.Get() : nullptr;
    if (handler) handler->BurstCell(cell, true, Side::Null, false);
}

void BoardHandler::CreateSpecialBlock(const Solution& solution) {
    (void)solution;
}

}  // namespace Quorvane
