#pragma once
// `match3 --check-level FILE...`: every error and warning of each level document, one a line,
//   FILE: error: board_data token 12 (column 1, row 3): two occupants in one cell: BA and BG ...
//   FILE: warning: drop_data item 1: yellow weight "a" is not a number; read as 0
// and a last line per file ("FILE: ok", or how many errors and warnings it has). A file that
// cannot be read counts as one with an error.
#include <filesystem>
#include <ostream>
#include <vector>

namespace Quorvane::App {

// Returns the exit status: 2 when any document has an error, 0 otherwise.
int CheckLevelFiles(const std::vector<std::filesystem::path>& files, std::ostream& out);

}  // namespace Quorvane::App
