// The quick "is any move left?" check. It asks the same question as FindSolutions but only wants
// the yes or no, so it reads a cell (and the rest of its column) only when a trial first looks at
// it and stops at the first move: on a full board of colour chips, the first columns. The
// trials can run in any order; a board without a move has had every cell read by the time the
// answer is known, so the no is the full search's no.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "play/hint/CellReading.h"
#include "play/hint/ColourPlanes.h"
#include "play/hint/HintApi.h"
#include "play/hint/MoveSearch.h"

namespace Quorvane {
namespace {

using namespace HintSearch;

constexpr int32_t kStride = Board::height + 2;
constexpr int32_t kCellCount = (Board::width + 2) * kStride;
constexpr uint8_t kRead = 1, kExists = 2, kTryable = 4, kOnlyColor = 8;

struct Entry {
    uint8_t bits = 0;
    uint8_t role = kNoRole;
    uint8_t type = 0;  // BoardIngredient::None
};

// Nothing read yet; the guards are read already, as holes.
constexpr std::array<Entry, kCellCount> kUnread = [] {
    std::array<Entry, kCellCount> cells{};
    for (int32_t p = 0; p < kCellCount; ++p)
        if (!Board::IsInside(p / kStride - 1, p % kStride - 1)) cells[static_cast<size_t>(p)].bits = kRead;
    return cells;
}();

// The cells read so far, on a grid with a guard column each side and a guard row below and above
// (guards read as holes). `role` and the onlyColor bit travel with the chip in a trial swap.
class LazyBoard {
public:
    static constexpr int32_t stride = kStride;
    static constexpr int32_t Padded(int32_t x, int32_t y) { return (x + 1) * stride + (y + 1); }

    explicit LazyBoard(const BoardHandler& boardHandler) : board_(boardHandler), cells_(kUnread) {}

    // Set once a cell could not be read the way the live analysis sees it: the answer must then
    // come from the live trials.
    bool refused() const { return refused_; }

    uint8_t Role(int32_t p) { return Read(p).role; }
    uint8_t Type(int32_t p) { return Read(p).type; }
    bool Tryable(int32_t p) { return (Read(p).bits & kTryable) != 0; }
    bool Exists(int32_t p) { return (Read(p).bits & kExists) != 0; }
    bool OnlyColor(int32_t p) { return (Read(p).bits & kOnlyColor) != 0; }

    // Whether two read cells hold chips the trials cannot tell apart.
    bool SameChip(int32_t a, int32_t b) const {
        const Entry& ea = cells_[static_cast<size_t>(a)];
        const Entry& eb = cells_[static_cast<size_t>(b)];
        return ea.role == eb.role && (ea.bits & kOnlyColor) == (eb.bits & kOnlyColor);
    }

    // Exchanges the chips of two read cells.
    void Swap(int32_t a, int32_t b) {
        Entry& ea = cells_[static_cast<size_t>(a)];
        Entry& eb = cells_[static_cast<size_t>(b)];
        std::swap(ea.role, eb.role);
        std::swap(ea.type, eb.type);
        const uint8_t colorA = ea.bits & kOnlyColor;
        ea.bits = static_cast<uint8_t>((ea.bits & ~kOnlyColor) | (eb.bits & kOnlyColor));
        eb.bits = static_cast<uint8_t>((eb.bits & ~kOnlyColor) | colorA);
    }

private:
    Entry& Read(int32_t p) {
        Entry& e = cells_[static_cast<size_t>(p)];
        if (e.bits & kRead) [[likely]]
            return e;
        return ReadFirst(p);
    }

    // Most looks are at cells already read; the first look at a cell is the rare, long way. It
    // reads the cell's whole column: nine cells at once cost about what two or three cost one by
    // one, and the trials go on into the column's other cells soon after.
    [[gnu::noinline]] Entry& ReadFirst(int32_t p) {
        const int32_t x = p / stride - 1;
        std::array<CellReading, Board::height> column;
        if (!ReadColumn(board_, x, column)) refused_ = true;
        for (int32_t y = 0; y < Board::height; ++y) {
            const CellReading& cell = column[static_cast<size_t>(y)];
            Entry& e = cells_[static_cast<size_t>(Padded(x, y))];
            e.bits = kRead;
            if (!cell.exists) continue;
            e.role = cell.role;
            e.type = cell.type;
            e.bits = static_cast<uint8_t>(kRead | kExists | (cell.tryable ? kTryable : 0) |
                                          (cell.onlyColor ? kOnlyColor : 0));
            // Wherever this chip may be analysed (its cell and the straight neighbours it can be
            // swapped to) the neighbour map it decides by must be the cell map.
            if (DecidesByNeighbourMap(cell.role) &&
                (!NeighbourMapAgrees(board_, x, y) || !NeighbourMapAgrees(board_, x + 1, y) ||
                 !NeighbourMapAgrees(board_, x - 1, y) || !NeighbourMapAgrees(board_, x, y + 1) ||
                 !NeighbourMapAgrees(board_, x, y - 1)))
                refused_ = true;
        }
        return cells_[static_cast<size_t>(p)];
    }

    const BoardHandler& board_;
    std::array<Entry, kCellCount> cells_;
    bool refused_ = false;
};

constexpr int32_t s = LazyBoard::stride;

// Whether the chip now on padded cell p makes a move there: a line of three or a square for a
// colour chip, the special chips' own conditions otherwise (as the match analysis decides).
bool MakesMove(LazyBoard& b, int32_t p) {
    const uint8_t r = b.Role(p);
    if (r == kNoRole) return false;
    if (IsColorRole(r)) {
        const bool left = b.Role(p - s) == r;
        const bool right = b.Role(p + s) == r;
        const bool down = b.Role(p - 1) == r;
        const bool up = b.Role(p + 1) == r;
        if (!left && !right && !down && !up) return false;
        // A partner is a real cell, so two steps away is at most a guard.
        if (left && (right || b.Role(p - 2 * s) == r)) return true;
        if (right && b.Role(p + 2 * s) == r) return true;
        if (down && (up || b.Role(p - 2) == r)) return true;
        if (up && b.Role(p + 2) == r) return true;
        return (up && left && b.Role(p - s + 1) == r) || (down && right && b.Role(p + s - 1) == r) ||
               (up && right && b.Role(p + s + 1) == r) || (down && left && b.Role(p - s - 1) == r);
    }
    if (r == kFires || r == kPlainSpecial) return true;
    if (r == kToyBall) {
        for (int32_t d : {s, -s, 1, -1, s + 1, s - 1, -s + 1, -s - 1})
            if (b.Exists(p + d)) return true;
        return false;
    }
    if (r == kRainbow)
        return b.OnlyColor(p + s) || b.OnlyColor(p - s) || b.OnlyColor(p + 1) || b.OnlyColor(p - 1);
    return false;
}

// A trial swap of two tryable cells (a cell with itself: what stands there already), counted as the
// full search counts it: only what the game takes (CellReading.h).
[[gnu::always_inline]] inline bool TrialMakesMove(LazyBoard& b, int32_t a, int32_t c) {
    if (a == c) {
        const uint8_t r = b.Role(a);
        if (!b.Tryable(a) && r != kToyBall) return false;
        return MakesMove(b, a) && (IsColorRole(r) || SelfMoveIsTaken(r));
    }
    if (!b.Tryable(a) || !b.Tryable(c)) return false;
    const uint8_t roleA = b.Role(a), roleC = b.Role(c);
    const uint8_t typeA = b.Type(a), typeC = b.Type(c);
    // Two chips alike make the board it was: no exchange is needed to analyse it.
    const bool alike = b.SameChip(a, c);
    if (!alike) b.Swap(a, c);
    // A line or a square counts 3 or more, which the swap control always keeps; a special chip's
    // own find counts 1, which it keeps only for a pair it lists.
    const bool foundA = MakesMove(b, a);
    const bool matchA = foundA && IsColorRole(b.Role(a));
    const bool foundC = !matchA && MakesMove(b, c);
    const bool matchC = foundC && IsColorRole(b.Role(c));
    if (!alike) b.Swap(a, c);
    if (matchA || matchC) return true;
    return (foundA || foundC) && PairIsTaken(typeA, roleA, typeC, roleC, 1);
}

// The yes or no of the live trials, for a board the searches cannot stand in for.
bool LiveHasAnyMove(BoardHandler& boardHandler) {
    // Kept for the purpose, so that the check allocates only while the list first grows (main
    // thread only, like the board).
    static std::vector<Solution> found;
    found.clear();
    HintSearch::FindSolutionsLive(boardHandler, found);
    return !found.empty();
}

}  // namespace

bool HintSearch::HasAnyMoveByPlanes(BoardHandler& boardHandler) {
    switch (AnswerByColourPlanes(boardHandler)) {
        case PlanesAnswer::Yes: return true;
        case PlanesAnswer::No: return false;
        case PlanesAnswer::Unsure: break;
    }
    return HasAnyMoveByCells(boardHandler);
}

bool HasAnyMove(BoardHandler& boardHandler) {
    return HintSearch::HasAnyMoveByPlanes(boardHandler);
}

bool HintSearch::HasAnyMoveByCells(BoardHandler& boardHandler) {
    LazyBoard board(boardHandler);
    for (int32_t x = 0; x < Board::width; ++x) {
        for (int32_t y = 0; y < Board::height; ++y) {
            const int32_t p = LazyBoard::Padded(x, y);
            bool found = TrialMakesMove(board, p, p);
            if (!found && y + 1 < Board::height) found = TrialMakesMove(board, p, p + 1);
            if (!found && x + 1 < Board::width) found = TrialMakesMove(board, p, p + s);
            if (board.refused()) return LiveHasAnyMove(boardHandler);
            if (found) return true;
        }
    }
    return false;
}

}  // namespace Quorvane
