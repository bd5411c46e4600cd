#pragma once
// The reply that carries level documents, from the built-in level folder or from the level
// server's "load" command: one level document in `game` (the level uses element 0).
#include <cstdint>
#include <string>
#include <vector>

#include "board/document/PacketGameInfo.h"

namespace Quorvane {

// What every reply of the game's web commands starts with.
struct ResPacketBase {
    static constexpr const char* ResultSuccess = "true";

    std::string result;
    int32_t error = 0;

    // Anything but exactly "true" (an absent result included) is an error.
    bool IsError() const { return result != ResultSuccess; }
};

// The player as the server names them; the game does not use it.
struct PacketUserInfo {
    std::string name;
};

struct ResPacketLevelData : ResPacketBase {
    PacketUserInfo user;
    std::vector<PacketGameInfo> game;
};

}  // namespace Quorvane
