#pragma once
// `clear_condition`: one or more goals separated by "-", each CODE ":" COUNT with CODE a goal code
// ("BA.C1:30-YA:12-BF:2"). Each ingredient may be asked for once.
#include <string_view>
#include <vector>

#include "board/document/LevelDocumentError.h"
#include "board/document/LevelRecords.h"

namespace Quorvane {

// The goals in document order. Read the way the game does: an unknown code is a goal of None, a
// count that does not parse is 0, an empty goal is skipped and a repeated ingredient keeps its
// first goal. Faults go to `problems` when it is given: no goal, a goal that is not CODE:COUNT, an
// unknown code, a count that is not a number of at least 1, a repeated ingredient.
std::vector<LevelGoal> ParseClearCondition(std::string_view text, DocumentProblems* problems = nullptr);

}  // namespace Quorvane
