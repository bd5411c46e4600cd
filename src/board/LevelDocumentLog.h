#pragma once
// The level start's reading of a level document: a refused document is logged through the game's
// log and the level does not start. The reader itself (board/document) logs nothing, so that tools,
// tests and the fuzzer can use it on their own.
#include <optional>
#include <string_view>

#include "board/document/LevelDocument.h"

namespace Quorvane {

// The parsed level, or nothing after one error line "Level document refused: <error>".
std::optional<ParsedLevelDocument> ParseLevelDocumentOrLogError(std::string_view jsonText);
std::optional<ParsedLevelDocument> ParseLevelDocumentOrLogError(const PacketGameInfo& info);

}  // namespace Quorvane
