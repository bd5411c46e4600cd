// The two per-frame walks over the board. Both run every frame of a level (and every stable wait
// asks the second), so they touch only handles and flags and allocate nothing.
#include <array>
#include <cstddef>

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
            Chip* chip = cell->GetChip();
            if (!chip || chip->isDropping || chip->isPopping) continue;
            if (GravityReactor* reactor = cell->gravityReactor.Get()) reactor->CheckDrop(*cell, *chip);
        }
    }
}

bool BoardHandler::IsStableBoard() const {
    // A column at a time, each cell and chip looked up before any is read: the waits for memory
    // overlap instead of following one another.
    for (size_t first = 0; first < board.cells.size(); first += Board::height) {
        std::array<const Cell*, Board::height> cells;
        for (size_t y = 0; y < cells.size(); ++y) cells[y] = board.cells[first + y].Get();
        std::array<const Chip*, Board::height> chips{};
        for (size_t y = 0; y < cells.size(); ++y)
            if (cells[y]) chips[y] = cells[y]->GetChip();
        for (size_t y = 0; y < cells.size(); ++y) {
            const Cell* cell = cells[y];
            if (!cell) continue;
            if (cell->isSwapping || cell->isRolling) return false;
            const Chip* chip = chips[y];
            if (chip && (chip->isDropping || chip->isPopping)) return false;
        }
    }
    return true;
}

}  // namespace Quorvane
