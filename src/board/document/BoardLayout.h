#pragma once
// The board a `board_data` text describes, before anything is built: which positions have cells,
// and what each cell token places there, in the order the token lists it.
#include <array>
#include <cstdint>
#include <vector>

#include "board/model/BoardIngredient.h"
#include "board/model/BoardPosition.h"
#include "board/model/DropDirection.h"

namespace Quorvane {

// The generator a "TA" part attaches ("S1", "S2"); the values match RotatingCell.generatorType.
enum class GeneratorKind : int32_t {
    None = -1,
    ColorChip = 0,
    ColorChipWithToyMouse = 1,
};

// An element a token places on its cell other than a colour chip: a grass tile, box or spring jail
// with its level, or a special chip or toy mouse (level 0).
struct BoardElementData {
    BoardIngredient type = BoardIngredient::None;
    int32_t level = 0;
    friend bool operator==(const BoardElementData&, const BoardElementData&) = default;
};

// The start-board colour grid entry of a cell: no colour chip, a colour still to be drawn, or 1-6.
inline constexpr int32_t kNoColorChip = -1;
inline constexpr int32_t kRandomColorChip = 0;

struct BoardCellData {
    int32_t tokenIndex = 0;  // position of the token in board_data, from 0
    BoardPosition pos;       // board position (row counted from the bottom)
    bool isBringDownGoal = false;
    DropDirection dropDirection = DropDirection::Down;
    GeneratorKind generator = GeneratorKind::None;
    // The drop direction in force when the generator was attached: a generator works out the cell
    // its chips come from when it is attached, so "TA.S1.D1" feeds from above and "TA.D1.S1" from
    // the left.
    DropDirection generatorDropDirection = DropDirection::Down;
    int32_t chipColor = kNoColorChip;
    std::vector<BoardElementData> elements;  // in token order

    friend bool operator==(const BoardCellData&, const BoardCellData&) = default;
};

using BoardColorGrid = std::array<std::array<int32_t, BoardSize::height>, BoardSize::width>;

struct BoardLayout {
    int32_t tokenCount = 0;
    int32_t columns = 0;               // columns the tokens cover (the last may be partial)
    std::vector<BoardCellData> cells;  // in token order: column by column, each from the top row
    int32_t toyMiceOnBoard = 0;        // "BF" tokens; each counts as a generated toy mouse

    // The cell at a board position, or null for a hole or a position outside the grid.
    const BoardCellData* FindCell(BoardPosition pos) const;
    bool HasCell(BoardPosition pos) const { return FindCell(pos) != nullptr; }

    // [x][y]: -1 no colour chip, 0 colour still to be drawn, 1-6 colour number.
    BoardColorGrid ColorGrid() const;

    // Whether building or playing the level draws colours: a random colour chip or a generator.
    bool DrawsColors() const;

    friend bool operator==(const BoardLayout&, const BoardLayout&) = default;
};

}  // namespace Quorvane
