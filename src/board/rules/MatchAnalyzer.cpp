/*
 * Finds the match through one cell's chip: it counts equal colour chips outwards along the row and
 * column, tries the squares around the cell and checks whether a special chip can fire.
 * Solution::FromPartners then turns those raw results into a solution or nothing. Every partner
 * test goes through CanICountForSameColor, whose coordinate form reaches the board by way of the
 * cell's handler. The cell handle must be set before an analysis, otherwise the answer is nothing.
 * The board is only read; the one thing written is analysisCount.
 */
#include "board/rules/MatchAnalyzer.h"

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/Utils.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "board/elements/chips/SpecialChip.h"
#include "engine/Assert.h"
#include "engine/GameObject.h"

namespace Quorvane {

void MatchAnalyzer::Awake() {
    cell = gameObject()->GetComponent<Cell>();
}

// Null when the cell, its handler or the looked-up cell is missing; the partner tests then answer
// false, so a hole ends a run.
Cell* MatchAnalyzer::Lookup(int32_t x, int32_t y) const {
    const Cell* self = cell.Get();
    BoardHandler* handler = self ? self->boardHandler.Get() : nullptr;
    Cell* found = handler ? handler->GetCell(x, y) : nullptr;
    QUORVANE_ASSERT(!found || (found->pos.x == x && found->pos.y == y), "the board's map and its cells agree on where each cell is");
    return found;
}

bool MatchAnalyzer::DoesChipHaveSameColor(const Cell* s) const {
    const Cell* self = cell.Get();
    const Chip* mine = self ? self->GetChip() : nullptr;
    const Chip* theirs = s ? s->GetChip() : nullptr;
    return mine && theirs && theirs->type == mine->type;
}

bool MatchAnalyzer::CanICountForSameColor(const Cell* s) const {
    if (s && !s->IsMatchable()) return false;
    // DoesChipHaveSameColor compares types alone, so without this test two equal bombs side by
    // side would count as partners.
    if (s && s->GetChip() && !IsColorChip(s->GetChip()->type)) return false;
    return DoesChipHaveSameColor(s);
}

bool MatchAnalyzer::CanICountForSameColor(int32_t x, int32_t y) const {
    return CanICountForSameColor(Lookup(x, y));
}

std::optional<Solution> MatchAnalyzer::AnalyzeMatchSolution(int32_t originX_, int32_t originY_) const {
    ++analysisCount;
    const Cell* self = cell.Get();
    if (!self || !self->GetChip() || !self->IsMatchable()) return std::nullopt;
    const Chip* mine = self->GetChip();
    const int32_t x = self->pos.x;
    const int32_t y = self->pos.y;
    // The analysis walks the board's map from the cell's own position and trusts the chip it finds
    // there to be this cell's: a chip still naming the cell it left means a move was half done.
    QUORVANE_ASSERT(Board::IsInside(x, y), "an analysed cell stands on the board");
    QUORVANE_ASSERT(mine->curCell.Get() == self, "a cell and its chip point at each other");

    // Partners only, without the analysed chip: at x = 3 with equal chips at 1, 2 and 4, negH is 2
    // and posH is 1, a line of four. For a chip that is not a colour chip all four stay 0.
    int32_t posH = 0, negH = 0, posV = 0, negV = 0;
    for (int32_t i = x + 1; i < Board::width && CanICountForSameColor(i, y); ++i) ++posH;
    for (int32_t i = x - 1; i >= 0 && CanICountForSameColor(i, y); --i) ++negH;
    for (int32_t j = y + 1; j < Board::height && CanICountForSameColor(x, j); ++j) ++posV;
    for (int32_t j = y - 1; j >= 0 && CanICountForSameColor(x, j); --j) ++negV;

    int32_t square = -1;
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t dx = Solution::findBoxCombinationOffsetX[static_cast<size_t>(k)];
        const int32_t dy = Solution::findBoxCombinationOffsetY[static_cast<size_t>(k)];
        // Checking the diagonal cell is enough: the other two cells of the square combine its
        // coordinates with x and y, which are already inside.
        if (!Board::IsInside(x + dx, y + dy)) continue;
        if (CanICountForSameColor(x + dx, y + dy) && CanICountForSameColor(x, y + dy) &&
            CanICountForSameColor(x + dx, y))
            square = k;  // the last square found wins
    }

    bool special = false;
    if (!IsColorChip(mine->type)) {
        if (mine->type == BoardIngredient::RainbowBall) {
            for (Side side : Utils::straightSides) {
                const Cell* near = (*self)[side];
                if (near && near->IsThereOnlyColorChip()) {
                    special = true;
                    break;
                }
            }
        } else if (mine->type == BoardIngredient::SpecialChip2x2) {
            for (Side side : Utils::allSides) {
                // Any existing neighbour will do, whatever it holds, while the rainbow case above
                // also looks at the neighbour's chip.
                if ((*self)[side]) {
                    special = true;
                    break;
                }
            }
        } else {
            // The remaining types qualify by class alone, with no condition on their neighbours.
            special = dynamic_cast<const SpecialChip*>(mine) != nullptr;
        }
    }

    QUORVANE_ASSERT(negH + posH < Board::width && negV + posV < Board::height,
                    "a run's partners and the analysed chip fit in one row or column of the board");
    std::optional<Solution> found =
        Solution::FromPartners(x, y, originX_, originY_, negH, posH, negV, posV, square, special);
    QUORVANE_ASSERT(!found || found->b || found->s || found->count >= 3,
                    "a match is a square, a line of three or more, or a special chip fired from here");
    QUORVANE_ASSERT(!found || (found->x == x && found->y == y), "a match is made at the analysed cell");
    return found;
}

}  // namespace Quorvane
