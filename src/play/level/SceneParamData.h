#pragma once
// What a scene switch carries: why the target scene is entered and, when a level starts, the level
// to play.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/ResPacketLevelData.h"

namespace Quorvane {

struct GameData {
    int32_t gid = 0;
    std::string map;
};

struct SceneParamData {
    enum class State : int32_t { VISIT = 0, START = 1, CLEAR = 2, FAIL = 3, OUT = 4 };

    State state = State::VISIT;
    GameData gameData;
    std::optional<ResPacketLevelData> levelData;  // for START into "Game"
};

}  // namespace Quorvane
