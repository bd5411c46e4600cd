#pragma once
// The "load" web command's packets: the request asks for levels `start` to `end` (one level,
// start = end); the reply is a ResPacketLevelData.
//
// Request wire format, compact, keys in this order:
//   {"cmd":"load","param":{"target":"1","start":7,"end":7}}
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ResPacketLevelData.h"
#include "content/net/WebCommand.h"

namespace Quorvane {

struct PacketLevelDataParam {
    std::string target = "1";
    int32_t start = 0;
    int32_t end = 0;
};

struct ReqPacketLevelData : ReqPacketBase {
    std::string cmd = "load";
    PacketLevelDataParam param;

    nlohmann::ordered_json ToJson() const override;
};

// The reply's mapping: `result` (a string; another type counts as absent), `error` (a whole
// number, 0 when absent), `user`, and `game` (an array of level documents, each mapped by name).
// False when `game` or one of its documents has the wrong JSON type.
bool ReadPacket(const nlohmann::json& json, ResPacketLevelData& packet);

}  // namespace Quorvane
