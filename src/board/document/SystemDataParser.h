#pragma once
// `system_data`: "^"-separated sections KEY "=" VALUE; the key's first character picks the kind:
//   B  conveyors: paths "X.Y:STEPS" separated by "-", STEPS letters R, L, U (board y + 1), D
//   R  rotating squares: "X.Y:D:S" separated by "-" (D 0 clockwise, else counter-clockwise; S side)
//   M  moving cells: groups "X.Y,X.Y,...:DIR:DIST" separated by "-" (DIR a Side value 0-7)
// Other sections are skipped. Positions are written with document rows (counted from the top).
#include <string_view>

#include "board/document/LevelDocumentError.h"
#include "board/document/LevelRecords.h"

namespace Quorvane {

// The step of one conveyor letter: R (1, 0), L (-1, 0), U (0, 1), D (0, -1), anything else (0, 0).
constexpr BoardPosition ConveyorStepOf(char letter) {
    switch (letter) {
        case 'R':
            return {1, 0};
        case 'L':
            return {-1, 0};
        case 'U':
            return {0, 1};
        case 'D':
            return {0, -1};
        default:
            return {0, 0};
    }
}

// The records of one conveyor path from its first tile (a board position) and its steps: a closed
// loop when the steps come back to the first tile, otherwise an open path one tile longer than the
// steps whose last tile wraps to the first through a portal. No steps give no records.
ConveyorPath BuildConveyorPath(BoardPosition first, std::string_view steps);

// Reads the decorations the way the game does (a number that does not parse is 0, a letter that is
// not a step moves nothing, a record short of fields is skipped). Faults go to `problems` when it is
// given: a section of a known kind without "=", a record short of fields or with a field that is not
// a number, a conveyor letter other than R, L, U, D, a conveyor path that visits a tile twice or
// ends, open, diagonal to its start, a square smaller than one cell, a direction outside 0-7.
// Whether the positions are on the board is checked against the board (LevelDocument).
SystemData ParseSystemData(std::string_view text, DocumentProblems* problems = nullptr);

}  // namespace Quorvane
