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

constexpr int32_t kRight = kColumn, kUp = 1;

// For every cell, which of its neighbours hold the colour of plane c: one and two steps along
// each straight side, and the diagonal ones. Each is one shift of the plane, made once per colour.
struct Around {
    Plane l, r, d, u, ll, rr, dd, uu, ul, dr, ur, dl;
    explicit Around(Plane c)
        : l(At<-kRight>(c)),
          r(At<kRight>(c)),
          d(At<-kUp>(c)),
          u(At<kUp>(c)),
          ll(At<-2 * kRight>(c)),
          rr(At<2 * kRight>(c)),
          dd(At<-kUp>(d)),
          uu(At<kUp>(u)),
          ul(At<kUp - kRight>(c)),
          dr(At<kRight - kUp>(c)),
          ur(At<kUp + kRight>(c)),
          dl(At<-kUp - kRight>(c)) {}
};

// The cells where a chip of this colour would stand in a line of three or a square of the plane,
// leaving out the partners on the side `from` (the cell the chip came from, which no longer holds
// the colour; 0 for none).
template <int32_t from>
Plane Completes(const Around& a) {
    Plane lines = 0;
    if constexpr (from != -kRight) lines |= a.l & a.ll;
    if constexpr (from != kRight) lines |= a.r & a.rr;
    if constexpr (from != -kRight && from != kRight) lines |= a.l & a.r;
    if constexpr (from != -kUp) lines |= a.d & a.dd;
    if constexpr (from != kUp) lines |= a.u & a.uu;
    if constexpr (from != -kUp && from != kUp) lines |= a.d & a.u;
    if constexpr (from != kUp && from != -kRight) lines |= a.u & a.l & a.ul;
    if constexpr (from != -kUp && from != kRight) lines |= a.d & a.r & a.dr;
    if constexpr (from != kUp && from != kRight) lines |= a.u & a.r & a.ur;
    if constexpr (from != -kUp && from != -kRight) lines |= a.d & a.l & a.dl;
    return lines;
}

// Cells b of `swappable` that receive a chip of colour plane c from their neighbour b + from and
// then complete a line or a square of c.
template <int32_t from>
Plane Receives(Plane c, Plane swappable, const Around& around) {
    const Plane targets = swappable & ~c & At<from>(c & swappable);
    return targets ? targets & Completes<from>(around) : 0;
}

// Whether the planes hold a colour move: a line or a square standing at a cell that can be
// swapped, or one a swap makes.
bool HoldsColourMove(const std::array<Plane, kColorChipCount>& colours, Plane swappable) {
    for (const Plane c : colours) {
        const Around around(c);
        if (c & swappable & Completes<0>(around)) return true;
        if (Receives<kRight>(c, swappable, around) | Receives<-kRight>(c, swappable, around) |
            Receives<kUp>(c, swappable, around) | Receives<-kUp>(c, swappable, around))
            return true;
    }
    return false;
}

}  // namespace

PlanesAnswer AnswerByColourPlanes(const BoardHandler& boardHandler) {
    // The planes are filled a column at a time and asked on the way: a move among the columns
    // read so far is a move of the board (the cells not yet read hold no bits, so they take part
    // in nothing found), and on most boards one turns up within the first few columns.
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
        // Asked after columns 2, 4 and 7 and at the end: on a board without a move each asking
        // costs about what reading a column does, and a full board's move is mostly among the
        // first columns.
        if ((x == 1 || x == 3 || x == 6 || x == Board::width - 1) && HoldsColourMove(colours, swappable))
            return PlanesAnswer::Yes;
    }
    return other ? PlanesAnswer::Unsure : PlanesAnswer::No;
}

}  // namespace Quorvane::HintSearch
