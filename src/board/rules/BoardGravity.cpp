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
    // A row at a time from the top, where the chips still falling in from the generators are
    // found first; each row's cells and chips are looked up before any is read, so the waits for
    // memory overlap instead of following one another.
    for (int32_t y = Board::height - 1; y >= 0; --y) {
        std::array<const Cell*, Board::width> cells;
        for (int32_t x = 0; x < Board::width; ++x)
            cells[static_cast<size_t>(x)] = board.cells[static_cast<size_t>(Board::KeyOf(x, y))].Get();
        std::array<const Chip*, Board::width> chips{};
        for (size_t x = 0; x < cells.size(); ++x)
            if (cells[x]) chips[x] = cells[x]->GetChip();
        for (size_t x = 0; x < cells.size(); ++x) {
            const Cell* cell = cells[x];
            if (!cell) continue;
            if (cell->isSwapping || cell->isRolling) return false;
            const Chip* chip = chips[x];
            if (chip && (chip->isDropping || chip->isPopping)) return false;
        }
    }
    return true;
}

}  // namespace Quorvane
