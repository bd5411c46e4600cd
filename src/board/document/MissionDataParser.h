#pragma once
// `mission_data`: "^"-separated sections as in system_data; a section whose key starts with "C"
// holds biscuits: groups "X.Y,X.Y,...:O:M" separated by "-" (O 1 lying across, else upright; M the
// magnification). Every position of a group becomes one biscuit.
#include <string_view>
#include <vector>

#include "board/document/LevelDocumentError.h"
#include "board/document/LevelRecords.h"

namespace Quorvane {

// A biscuit covers m x 2m cells; past 12 it could not touch the board in any direction.
inline constexpr int32_t kMaxBiscuitMagnification = 12;

// Reads the way the game does; faults go to `problems` when it is given: a "C" section without "=",
// a group short of fields or with a field that is not a number, a magnification outside
// 1-kMaxBiscuitMagnification. Whether the biscuits lie on cells is checked against the board.
std::vector<BiscuitData> ParseMissionData(std::string_view text, DocumentProblems* problems = nullptr);

}  // namespace Quorvane
