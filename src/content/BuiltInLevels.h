#pragma once
// The level documents that come with the game: "LevelJson/<n>" for level n, one document each.
#include <cstdint>
#include <optional>

#include "content/ResPacketLevelData.h"

namespace Quorvane::BuiltInLevels {

// The document of level `gid` as the only element of a reply's `game`; none, with
// "Cannot load game data!" logged, when the level has no document or its document is refused.
std::optional<ResPacketLevelData> Load(int32_t gid);

}  // namespace Quorvane::BuiltInLevels
