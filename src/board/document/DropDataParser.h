#pragma once
// `drop_data`: at least eight comma-separated numbers: the weights of red, yellow, green, cyan,
// blue and purple, then the most toy mice on the board at once, then the toy-mouse weight.
// Further items are ignored.
#include <string_view>

#include "board/document/LevelDocumentError.h"
#include "board/document/LevelRecords.h"

namespace Quorvane {

inline constexpr int kDropDataItemCount = 8;

// Reads the way the game does (a missing or unreadable item is 0); faults go to `problems` when
// it is given: fewer than eight items, an item that is not a number or is negative, weights that
// add up past what a draw can hold.
DropData ParseDropData(std::string_view text, DocumentProblems* problems = nullptr);

}  // namespace Quorvane
