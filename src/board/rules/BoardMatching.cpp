/*
 * Turns an analysed solution into the cells it covers and clears them. MatchSolution collects the
 * cells, raises the combo once, then either bursts three cells on the spot or sends the chips of a
 * larger match into the target cell through Chip::Merge. Both ways end in BurstCell, because the
 * merge routine calls it for its own cell, and BurstCell knocks on the straight neighbours before
 * it bursts the cell itself.
 */
#include "board/BoardHandler.h"
#include "board/IngameLink.h"
#include "board/Utils.h"
#include "board/elements/Cell.h"

namespace Quorvane {

std::vector<Cell*> BoardHandler::GetAvailableCellInSolution(const Solution& solution_, bool bForHint,
                                                            bool bUsingOriginPos_) const {
    std::vector<Cell*> cells;
    const auto add = [&](int32_t x, int32_t y) {
        if (Cell* cell = GetCell(x, y)) cells.push_back(cell);
    };
    const int32_t x = solution_.x;
    const int32_t y = solution_.y;
    // A count of two or less leaves the centre cell out unless a hint asks about a special chip.
    // If h, v and b are unset as well, the list stays empty and MatchSolution returns before it
    // raises the combo.
    if (solution_.count > 2 || (bForHint && solution_.s)) {
        if (bUsingOriginPos_) {
            add(solution_.originX, solution_.originY);
        } else {
            add(x, y);
        }
    }
    if (solution_.h) {
        // Lists outwards from the centre: with x = 4, posH = 2 and negH = 1 the cells are 5, 6 and
        // then 3.
        for (int32_t i = 1; i <= solution_.posH; ++i) add(x + i, y);
        for (int32_t i = 1; i <= solution_.negH; ++i) add(x - i, y);
    }
    if (solution_.v) {
        for (int32_t j = 1; j <= solution_.posV; ++j) add(x, y + j);
        for (int32_t j = 1; j <= solution_.negV; ++j) add(x, y - j);
    }
    if (solution_.b) {
        // The mask keeps the index within the four table entries; -1 would become 3.
        const auto k = static_cast<size_t>(solution_.boxCombinationPos & 3);
        const int32_t dx = Solution::findBoxCombinationOffsetX[k];
        const int32_t dy = Solution::findBoxCombinationOffsetY[k];
        add(x + dx, y + dy);
        add(x, y + dy);
        add(x + dx, y);
    }
    return cells;
}

void BoardHandler::MatchSolution(const Solution* solution_) {
    if (!solution_) return;
    Cell* target = GetCell(solution_->x, solution_->y);
    const std::vector<Cell*> cells = GetAvailableCellInSolution(*solution_, false, false);
    if (cells.empty()) return;
    IngameLink::IncreaseCombo();
    // Bursting a cell can break a neighbour's obstacle; the cells are held by handle meanwhile.
    std::vector<Handle<Cell>> held(cells.begin(), cells.end());
    if (held.size() == 3) {
        for (const Handle<Cell>& cell : held) BurstCell(cell.Get(), true, Side::Null, false);
        return;
    }
    for (const Handle<Cell>& handle : held) {
        Cell* cell = handle.Get();
        if (!cell) continue;
        // Merge needs a plain colour chip; a cell with anything else is burst in place and sends
        // no chip to the target.
        if (cell->IsThereOnlyColorChip()) {
            cell->GetChip()->Merge(target, *solution_);
        } else {
            BurstCell(cell, true, Side::Null, false);
        }
    }
}

void BoardHandler::BurstCell(Cell* cell_, bool isToBurstAdjoiningCell_, Side rollingDir_,
                             bool bShowHighlight_) {
    if (!cell_ || cell_->isSwapping) return;
    const Handle<Cell> cell = cell_;
    // A cell with a layered slot bursts without knocking on its neighbours.
    if (isToBurstAdjoiningCell_ && !cell_->SlotLayered.Get()) {
        for (Side side : Utils::straightSides) {
            // The handle is read again on each round because the previous neighbour's burst may
            // have destroyed this cell.
            Cell* self = cell.Get();
            if (Cell* near = self ? (*self)[side] : nullptr)
                near->BurstCell(rollingDir_, true, bShowHighlight_);
        }
    }
    if (Cell* self = cell.Get()) self->BurstCell(rollingDir_, false, bShowHighlight_);
}

}  // namespace Quorvane
