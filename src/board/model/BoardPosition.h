#pragma once
// Positions on the board. x counts columns from the left, y rows from the bottom; level documents
// count rows from the top, and ChangeCoordinateSystem turns one into the other.
// Everything here is constexpr and allocation-free: the board's hot paths use it every frame.
#include <cstdint>

namespace Quorvane {

// The grid the board lives in: at most `width` columns, always `height` rows.
struct BoardSize {
    static constexpr int32_t width = 12;
    static constexpr int32_t height = 9;
    static constexpr int32_t maxCells = width * height;
};

struct BoardPosition {
    int32_t x = 0;
    int32_t y = 0;

    constexpr BoardPosition() = default;
    constexpr BoardPosition(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    // (-1, -1): no position.
    static constexpr BoardPosition Invalid() { return {-1, -1}; }

    friend constexpr bool operator==(BoardPosition a, BoardPosition b) = default;
    friend constexpr BoardPosition operator+(BoardPosition a, BoardPosition b) {
        return {a.x + b.x, a.y + b.y};
    }
    friend constexpr BoardPosition operator-(BoardPosition a, BoardPosition b) {
        return {a.x - b.x, a.y - b.y};
    }
    friend constexpr BoardPosition operator*(int32_t k, BoardPosition a) { return {k * a.x, k * a.y}; }
    constexpr BoardPosition& operator+=(BoardPosition b) {
        x += b.x;
        y += b.y;
        return *this;
    }
};

// Document row r is board row height - 1 - r (and back: the change is its own inverse).
constexpr int32_t ChangeCoordinateSystem(int32_t y) {
    return BoardSize::height - 1 - y;
}

// False for the "no position" marker: x or y is -1.
constexpr bool IsAvailableBoardPos(BoardPosition pos) {
    return pos.x != -1 && pos.y != -1;
}

constexpr bool IsTheSameCell(BoardPosition a, BoardPosition b) {
    return a == b;
}

constexpr int32_t SquaredDistance(BoardPosition a, BoardPosition b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Right, left, above or below.
constexpr bool IsAdjoiningCellOnStraight(BoardPosition a, BoardPosition b) {
    return SquaredDistance(a, b) == 1;
}

// One of the eight neighbours.
constexpr bool IsAdjoiningCellOnAllAround(BoardPosition a, BoardPosition b) {
    const int32_t d = SquaredDistance(a, b);
    return d == 1 || d == 2;
}

// Inside the 12 x 9 grid (whether a cell is there is the board's business).
constexpr bool IsInsideBoard(BoardPosition pos) {
    return pos.x >= 0 && pos.y >= 0 && pos.x < BoardSize::width && pos.y < BoardSize::height;
}

// The key of a position in the board's cell map.
constexpr int32_t CellKeyOf(BoardPosition pos) {
    return pos.x * BoardSize::height + pos.y;
}

}  // namespace Quorvane
