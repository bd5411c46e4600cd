#pragma once
// The level document of a test's small board: the board, its goals and moves, and otherwise what a
// shipped level has (a power-up gauge of 100, the six colours dropping evenly where the board has
// generators). Boards usually come from BoardTesting::Picture.
#include <cstdint>
#include <string>

#include "board/document/PacketGameInfo.h"

namespace Quorvane::Testing {

PacketGameInfo SmallLevel(const std::string& boardData, const std::string& goals, int32_t moves,
                          int32_t gid = 1);

}  // namespace Quorvane::Testing
