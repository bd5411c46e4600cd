#pragma once
// The smallest board the level tests play a move on: swapping (2, 0) with (3, 0) lines up three
// reds and leaves no other match; (0, 2) with (1, 2) makes nothing. A picture for
// BoardTesting::Picture: the last string is row 0.
#include <string>
#include <vector>

namespace Quorvane::LevelTesting {

inline const std::vector<std::string> kRedMoveBoard{
    "gcyb",
    "cybg",
    "rryr",
};

}  // namespace Quorvane::LevelTesting
