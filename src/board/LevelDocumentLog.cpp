/*
 * Reads a level document from text or from a game info packet and turns the outcome into an
 * optional. Both overloads share one helper, so a refusal is logged the same way for either
 * source.
 */
#include "board/LevelDocumentLog.h"

#include <string>

#include "framework/Debug.h"

namespace Quorvane {
namespace {

std::optional<ParsedLevelDocument> TakeOrLog(LevelDocumentResult result) {
    if (result.IsOk()) return std::move(result).Value();
    Debug::LogError("Level document refused: " + result.Error().ToString());
    return std::nullopt;
}

}  // namespace

std::optional<ParsedLevelDocument> ParseLevelDocumentOrLogError(std::string_view jsonText) {
    return TakeOrLog(ParseLevelDocument(jsonText));
}

std::optional<ParsedLevelDocument> ParseLevelDocumentOrLogError(const PacketGameInfo& info) {
    return TakeOrLog(ParseLevelDocument(info));
}

}  // namespace Quorvane
