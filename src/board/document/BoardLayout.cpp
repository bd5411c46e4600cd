#include "board/document/BoardLayout.h"

namespace Quorvane {

const BoardCellData* BoardLayout::FindCell(BoardPosition pos) const {
    if (!IsInsideBoard(pos)) return nullptr;
    // Cells are kept in token order, and the token of a position is column x, document row 8 - y.
    const int32_t tokenIndex = pos.x * BoardSize::height + ChangeCoordinateSystem(pos.y);
    for (const BoardCellData& cell : cells) {
        if (cell.tokenIndex == tokenIndex) return &cell;
        if (cell.tokenIndex > tokenIndex) break;
    }
    return nullptr;
}

BoardColorGrid BoardLayout::ColorGrid() const {
    BoardColorGrid grid;
    for (auto& column : grid) column.fill(kNoColorChip);
    for (const BoardCellData& cell : cells) {
        if (IsInsideBoard(cell.pos)) grid[cell.pos.x][cell.pos.y] = cell.chipColor;
    }
    return grid;
}

bool BoardLayout::DrawsColors() const {
    for (const BoardCellData& cell : cells) {
        if (cell.chipColor == kRandomColorChip || cell.generator != GeneratorKind::None) return true;
    }
    return false;
}

}  // namespace Quorvane
