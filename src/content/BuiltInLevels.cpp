#include "content/BuiltInLevels.h"

#include <string>

#include "board/document/LevelDocument.h"
#include "engine/Resources.h"
#include "framework/Debug.h"

namespace Quorvane::BuiltInLevels {

std::optional<ResPacketLevelData> Load(int32_t gid) {
    const std::string name = "LevelJson\\" + std::to_string(gid);
    std::optional<std::string> text = Resources::LoadText(name);
    if (!text) {
        Debug::LogError("Cannot load game data!");
        return std::nullopt;
    }
    LevelDocumentResult parsed = ParseLevelDocument(*text);
    if (!parsed) {
        // The reason first, so a designer sees which field of which level is at fault.
        Debug::LogError(name + ": " + parsed.Error().ToString());
        Debug::LogError("Cannot load game data!");
        return std::nullopt;
    }
    ResPacketLevelData packet;
    packet.game.push_back(std::move(parsed).Value().info);
    return packet;
}

}  // namespace Quorvane::BuiltInLevels
