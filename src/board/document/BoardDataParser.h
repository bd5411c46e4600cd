#pragma once
// `board_data`: one token per board position, separated by "-", column by column, each column
// from the top row down (token i is column i / 9, document row i mod 9). A token is "O" (no cell)
// or ":"-separated parts, the first being "TA" (the cell itself); a part is a two-letter kind with
// "."-separated modifiers:
//   TA  .C1 exit for toy mice, .D0-.D3 drop direction Down/Right/Up/Left, .S1/.S2 generator
//   YA  grass (.L1-.L2)          BA  colour chip (.C1-.C6, .C0 or none: random colour)
//   BB  toy ball   BC  horizontal bomb   BD  vertical bomb   BE  round bomb   BF  toy mouse
//   BG  box (.L1-.L5)            BH  rainbow ball            LA  spring jail (.L1-.L3)
// Only the first character after C, D, S or L is read; unknown kinds and TA modifiers are skipped.
#include <string_view>

#include "board/document/BoardLayout.h"
#include "board/document/LevelDocumentError.h"

namespace Quorvane {

inline constexpr int32_t kMaxBoardTokens = BoardSize::maxCells;

// Reads the layout the way the board builder does. Faults go to `problems` when it is given: a
// token count that is not a whole number of columns or more than 12 columns, a token without "TA"
// first, a part that is not a two-letter kind, two occupants (colour chip, special chip, toy mouse,
// box) or two of one layer in a token, colour or level digits out of range, no cell at all.
BoardLayout ParseBoardData(std::string_view text, DocumentProblems* problems = nullptr);

}  // namespace Quorvane
