#include "play/hint/CellReading.h"

#include <typeinfo>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Block.h"
#include "board/elements/chips/ColorChip.h"
#include "board/elements/chips/SpecialChip.h"
#include "board/elements/chips/ToyMouse.h"
#include "board/model/Side.h"
#include "board/rules/MatchAnalyzer.h"
#include "play/chips/Firecracker.h"
#include "play/chips/ToyBall.h"

namespace Quorvane::HintSearch {
namespace {

// Nearly every chip is a plain colour chip: its exact type answers without a cast.
inline bool IsColorChipObject(const Chip& chip) {
    return typeid(chip) == typeid(ColorChip) || dynamic_cast<const ColorChip*>(&chip) != nullptr;
}

// The chips that are not plain colour chips: the casts decide.
[[gnu::noinline]] uint8_t RoleOfOther(const Chip& chip, bool colorChip) {
    if (!colorChip && dynamic_cast<const ToyMouse*>(&chip)) return kNoRole;
    if (IsColorChip(chip.type)) return static_cast<uint8_t>(chip.type);
    if (chip.type == BoardIngredient::RainbowBall) return kRainbow;
    // Only the real toy ball rolls when dragged, and only a firework fires on a double tap; a chip
    // that merely has their type is swapped like any other.
    if (chip.type == BoardIngredient::SpecialChip2x2 && dynamic_cast<const ToyBall*>(&chip)) return kToyBall;
    if (dynamic_cast<const Firecracker*>(&chip)) return kFires;
    return dynamic_cast<const SpecialChip*>(&chip) ? kPlainSpecial : kInert;
}

inline uint8_t RoleOf(const Chip& chip, bool colorChip) {
    if (chip.isDropping || chip.isPopping) return kNoRole;
    if (colorChip && IsColorChip(chip.type)) return static_cast<uint8_t>(chip.type);
    return RoleOfOther(chip, colorChip);
}

// Whether the cell's analyser and board are the cell map's: the live analysis walks from the
// cell's own analyser and board, the searches walk the cell map.
[[gnu::always_inline]] inline bool IsOwnCell(const BoardHandler& boardHandler, const Cell& cell) {
    const MatchAnalyzer* analyzer = cell.matchAnalyzer.Get();
    return analyzer && analyzer->cell.id() == cell.id() && cell.boardHandler.id() == boardHandler.id();
}

// ReadCell for a cell and chip already looked up.
[[gnu::always_inline]] inline bool ReadLooked(const BoardHandler& boardHandler, int32_t x, int32_t y, const Cell& cell,
                                              const Chip* chip, CellReading& out) {
    out = CellReading{};
    if (cell.pos.x != x || cell.pos.y != y) return false;
    if (!IsOwnCell(boardHandler, cell)) return false;

    out.exists = true;
    // A chip in its slot (the usual case) is one object under both handles.
    const Element* base = cell.SlotBase.id() == cell.chip.id() ? chip : cell.SlotBase.Get();
    const bool covered = !cell.SlotLayered.id().IsNull() && cell.SlotLayered.Get() != nullptr;
    bool obstacle = false;
    if (base != chip) {
        // Only an obstacle may fill the base slot without being the chip.
        if (chip || !dynamic_cast<const Block*>(base)) return false;
        obstacle = true;
    }
    out.tryable = !obstacle && !covered;
    if (chip) {
        const bool colorChip = IsColorChipObject(*chip);
        out.role = RoleOf(*chip, colorChip);
        out.type = static_cast<uint8_t>(chip->type);
        out.onlyColor = colorChip && !covered;
    }
    return true;
}

}  // namespace

bool PairIsTaken(uint8_t typeA, uint8_t roleA, uint8_t typeB, uint8_t roleB, int32_t count) {
    if (count == 0) return false;
    if (roleA == kToyBall || roleB == kToyBall) return true;
    const auto a = static_cast<BoardIngredient>(typeA);
    const auto b = static_cast<BoardIngredient>(typeB);
    return Board::TakesSwap(a, b, count) || Board::TakesSwap(b, a, count);
}

uint8_t RoleOfChip(const Chip* chip) {
    return chip ? RoleOf(*chip, IsColorChipObject(*chip)) : kNoRole;
}

bool ReadCell(const BoardHandler& boardHandler, int32_t x, int32_t y, CellReading& out) {
    const Cell* cell = boardHandler.board.CellAt(x, y);
    if (!cell) {
        out = CellReading{};
        return true;
    }
    return ReadLooked(boardHandler, x, y, *cell, cell->chip.Get(), out);
}

bool ReadColumn(const BoardHandler& boardHandler, int32_t x, std::array<CellReading, Board::height>& out) {
    // Each cell is two objects reached through handles (the cell and its chip). All nine cells are
    // looked up before any is read, and all their chips before any is checked, so the waits for
    // memory overlap instead of following one another.
    std::array<const Cell*, Board::height> cells;
    for (int32_t y = 0; y < Board::height; ++y) cells[static_cast<size_t>(y)] = boardHandler.board.CellAt(x, y);
    std::array<const Chip*, Board::height> chips{};
    for (size_t y = 0; y < cells.size(); ++y)
        if (cells[y]) chips[y] = cells[y]->chip.Get();
    bool agrees = true;
    for (int32_t y = 0; y < Board::height; ++y) {
        const auto i = static_cast<size_t>(y);
        if (!cells[i]) {
            out[i] = CellReading{};
        } else {
            agrees &= ReadLooked(boardHandler, x, y, *cells[i], chips[i], out[i]);
        }
    }
    return agrees;
}

bool NeighbourMapAgrees(const BoardHandler& boardHandler, int32_t x, int32_t y) {
    const Cell* cell = boardHandler.board.CellAt(x, y);
    if (!cell) return true;
    for (Side side : allSides) {
        if ((*cell)[side] != boardHandler.GetNearCell(x, y, side)) return false;
    }
    return true;
}

}  // namespace Quorvane::HintSearch
