#pragma once
// The rules of a level document that span its fields: decorations must lie on cells of the board
// and must not undo each other, and the draw weights must be able to fill the board.
#include "board/document/LevelDocument.h"

namespace Quorvane {

// Which fields of the document read without an error. A rule between fields is only checked on
// fields that read well, so that one fault is not told again as the faults it leads to.
struct FieldsReadWell {
    bool drop = true;     // drop_data
    bool board = true;    // board_data
    bool system = true;   // system_data
    bool mission = true;  // mission_data
};

// Reports every broken rule to `problems`, each decoration blamed for its first fault:
// - all six colour weights are 0 while the board draws colours (a random "BA" or a generator);
// - a conveyor tile, rotating-square cell, moving cell or biscuit not on a cell of the board;
// - a tile on two conveyor paths, overlapping rotating squares, a cell that both rotates and moves,
//   two moving cells on one cell;
// - a moving cell that moves off the 12 x 9 grid, onto a cell that stays where it is, onto the same
//   position as another moving cell, or onto the position that a moving cell listed after it leaves
//   in the same move (the later move would drop it from the board; the moves alternate, so both
//   directions are checked; the way back only once the way out is sound);
// - cells that chips fall or slide round for ever (the first such loop, once the decorations fit).
void CheckLevelDocument(const ParsedLevelDocument& document, DocumentProblems& problems,
                        const FieldsReadWell& readWell = {});

}  // namespace Quorvane
