#pragma once
// What the move searches read of one cell: whether it exists and may take part in a swap, and the
// match role of its chip. Both the board copy (MoveSearch) and the quick move check read cells this
// way, so they agree with each other and with the live trial swaps on every board they accept.
#include <array>
#include <cstdint>

#include "board/model/BoardPosition.h"

namespace Quorvane {

class BoardHandler;
class Chip;

namespace HintSearch {

// The chip as the match analysis sees it. Colour chips that may match keep their type (8-13), so
// two cells are partners exactly when their roles are equal colour values; the other values never
// partner anything.
constexpr uint8_t kNoRole = 0;         // no chip, or one that is falling, popping or a toy mouse
constexpr uint8_t kRainbow = 32;       // fires when a straight neighbour holds only a colour chip
constexpr uint8_t kToyBall = 33;       // the toy ball: fires when it has any neighbour
constexpr uint8_t kFires = 34;         // a firework: always counts, a double tap fires it
constexpr uint8_t kPlainSpecial = 35;  // another special chip: counts 1 in a trial, never fires alone
constexpr uint8_t kInert = 36;         // a chip of another kind that is neither

constexpr bool IsColorRole(uint8_t role) {
    return role != kNoRole && role < kRainbow;
}
// A rainbow yarn and a toy ball decide from their cell's neighbour map, not the cell map.
constexpr bool DecidesByNeighbourMap(uint8_t role) {
    return role == kRainbow || role == kToyBall;
}

// What of a trial the player can really do, as the swap control takes it (ControlManager). A
// special chip on its own counts as a move only when the player can fire it alone: a firework by
// a double tap, a toy ball by a drag onto any neighbour (a jail over it does not hold it), a
// rainbow yarn by the swap with the lone colour chip beside it.
constexpr bool SelfMoveIsTaken(uint8_t role) {
    return role == kFires || role == kToyBall || role == kRainbow;
}
// A swap trial counts when the swap control would keep it dragged one way or the other
// (Board::TakesSwap on the chips' types, `count` the two analyses' counts together), or when it
// moves a toy ball, which rolls instead of swapping.
bool PairIsTaken(uint8_t typeA, uint8_t roleA, uint8_t typeB, uint8_t roleB, int32_t count);

struct CellReading {
    bool exists = false;
    bool tryable = false;    // exists, no obstacle, no cover
    bool onlyColor = false;  // holds only a colour chip; travels with the chip in a swap
    uint8_t role = kNoRole;  // travels with the chip in a swap
    uint8_t type = 0;        // the chip's BoardIngredient (None for no chip); travels with it
};

// The role of a chip as the searches read it (kNoRole for none).
uint8_t RoleOfChip(const Chip* chip);

// Reads the cell under (x, y) (a hole or a position outside the grid reads as not existing).
// False when the searches cannot stand in for the live analysis there: the cell's position,
// analyser or board disagree with the cell map, or its base slot holds something that is neither
// its chip nor an obstacle.
bool ReadCell(const BoardHandler& boardHandler, int32_t x, int32_t y, CellReading& out);
// ReadCell for the nine cells of column x (0 <= x < 12), out[y] for row y, all at once: about as
// quick as reading two or three of them one by one. False when ReadCell is false for any of them.
bool ReadColumn(const BoardHandler& boardHandler, int32_t x, std::array<CellReading, BoardSize::height>& out);

// Whether the neighbour map of the cell under (x, y) is the cell map's (true for a hole).
bool NeighbourMapAgrees(const BoardHandler& boardHandler, int32_t x, int32_t y);

}  // namespace HintSearch
}  // namespace Quorvane
