#pragma once
// What a scene switch carries: why the target scene is entered and, when a level starts, the level
// to play. The level-data packet is the reply of the level source: one level document in `game`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/level/PacketGameInfo.h"

namespace Quorvane {

// The reply that carries level documents (from the built-in level folder or the level server).
struct ResPacketLevelData {
    static constexpr const char* ResultSuccess = "true";

    std::string result;
    int32_t error = 0;
    std::vector<PacketGameInfo> game;  // the level uses element 0

    bool IsError() const { return result != ResultSuccess; }
};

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
