#include "play/hint/ColourPlanes.h"

#include <array>
#include <cstddef>

#include "board/Board.h"
#include "board/model/BoardIngredient.h"
#include "play/hint/CellReading.h"

namespace Quorvane::HintSearch {
namespace {

using Plane = unsigned __int128;

constexpr int32_t kColumn = 10;  // bits per column: the nine rows and a clear one above
static_assert(Board::height < kColumn && Board::width * kColumn <= 128, "the board fits one word per colour");

constexpr int32_t BitOf(int32_t x, int32_t y) {
    return x * kColumn + y;
}

constexpr Plane kCells = [] {
    Plane cells = 0;
    for (int32_t x = 0; x < Board::width; ++x)
        for (int32_t y = 0; y < Board::height; ++y) cells |= Plane{1} << BitOf(x, y);
    return cells;
}();

// The cells b whose cell b + offset is in `plane`. A step of one row ends in the clear bit at a
// column's end, and a step of one column, or one of each, in the clear bits or off the word; two
// rows at once would reach the next column, so that takes two steps (`Two`).
template <int32_t offset>
constexpr Plane At(Plane plane) {
    if constexpr (offset >= 0) {
        return (plane >> offset) & kCells;
    } else {
        return (plane << -offset) & kCells;
    }
}
template <int32_t offset>
constexpr Plane Two(Plane plane) {
    return At<offset>(At<offset>(plane));
}

constexpr int32_t kRight = kColumn, kUp = 1;

// The cells where a chip of this colour would stand in a line of three or a square of the plane,
// leaving out the partners on the side `from` (the cell the chip came from, which no longer holds
// the colour; 0 for none).
template <int32_t from>
Plane Completes(Plane c) {
    const Plane l = At<-kRight>(c), r = At<kRight>(c), d = At<-kUp>(c), u = At<kUp>(c);
    Plane lines = 0;
    if constexpr (from != -kRight) lines |= l & At<-2 * kRight>(c);
    if constexpr (from != kRight) lines |= r & At<2 * kRight>(c);
    if constexpr (from != -kRight && from != kRight) lines |= l & r;
    if constexpr (from != -kUp) lines |= d & Two<-kUp>(c);
    if constexpr (from != kUp) lines |= u & Two<kUp>(c);
    if constexpr (from != -kUp && from != kUp) lines |= d & u;
    if constexpr (from != kUp && from != -kRight) lines |= u & l & At<kUp - kRight>(c);
    if constexpr (from != -kUp && from != kRight) lines |= d & r & At<kRight - kUp>(c);
    if constexpr (from != kUp && from != kRight) lines |= u & r & At<kUp + kRight>(c);
    if constexpr (from != -kUp && from != -kRight) lines |= d & l & At<-kUp - kRight>(c);
    return lines;
}

// Cells b of `swappable` that receive a chip of colour plane c from their neighbour b + from and
// then complete a line or a square of c.
template <int32_t from>
Plane Receives(Plane c, Plane swappable) {
    const Plane targets = swappable & ~c & At<from>(c & swappable);
    return targets ? targets & Completes<from>(c) : 0;
}

}  // namespace

PlanesAnswer AnswerByColourPlanes(const BoardHandler& boardHandler) {
    std::array<Plane, kColorChipCount> colours{};
    Plane swappable = 0;
    bool other = false;
    std::array<CellReading, Board::height> column;
    for (int32_t x = 0; x < Board::width; ++x) {
        if (!ReadColumn(boardHandler, x, column)) return PlanesAnswer::Unsure;
        for (int32_t y = 0; y < Board::height; ++y) {
            const CellReading& cell = column[static_cast<size_t>(y)];
            if (!cell.exists) continue;
            const Plane bit = Plane{1} << BitOf(x, y);
            if (cell.tryable) swappable |= bit;
            if (IsColorRole(cell.role)) {
                colours[static_cast<size_t>(ColorIndexOf(static_cast<BoardIngredient>(cell.role)))] |= bit;
            } else if (cell.role != kNoRole) {
                other = true;
            }
        }
    }
    for (const Plane c : colours) {
        // A line or a square standing already counts at a cell that can be swapped.
        if (c & swappable & Completes<0>(c)) return PlanesAnswer::Yes;
        if (Receives<kRight>(c, swappable) | Receives<-kRight>(c, swappable) | Receives<kUp>(c, swappable) |
            Receives<-kUp>(c, swappable))
            return PlanesAnswer::Yes;
    }
    return other ? PlanesAnswer::Unsure : PlanesAnswer::No;
}

}  // namespace Quorvane::HintSearch
