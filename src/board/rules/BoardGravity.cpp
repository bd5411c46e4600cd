// The two per-frame walks over the board. Both run every frame of a level (and every stable wait
// asks the second), so they touch only handles and flags and allocate nothing.
#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "board/rules/GravityReactor.h"

namespace Quorvane {

void BoardHandler::CheckAllGravity() {
    for (int32_t x = 0; x < Board::width; ++x) {
        for (int32_t y = 0; y < Board::height; ++y) {
            Cell* cell = board.CellAt(x, y);
            if (!cell || cell->isFixed || !cell->isGravity) continue;
            const Chip* chip = cell->GetChip();
            if (!chip || chip->isDropping || chip->isPopping) continue;
            if (GravityReactor* reactor = cell->gravityReactor.Get()) reactor->CheckDrop();
        }
    }
}

bool BoardHandler::IsStableBoard() const {
    for (const Handle<Cell>& handle : board.cells) {
        const Cell* cell = handle.Get();
        if (!cell) continue;
        if (cell->isSwapping || cell->isRolling) return false;
        const Chip* chip = cell->GetChip();
        if (chip && (chip->isDropping || chip->isPopping)) return false;
    }
    return true;
}

}  // namespace Quorvane
