/*
 * Builds the level request's JSON and maps a reply's JSON into a packet, checking each field's
 * type first.
 */
#include "content/net/LevelDataPackets.h"

namespace Quorvane {

nlohmann::ordered_json ReqPacketLevelData::ToJson() const {
    // ordered_json keeps insertion order, so the order of these assignments is the order on the
    // wire.
    nlohmann::ordered_json j;
    j["cmd"] = cmd;
    j["param"]["target"] = param.target;
    j["param"]["start"] = param.start;
    j["param"]["end"] = param.end;
    return j;
}

bool ReadPacket(const nlohmann::json& json, ResPacketLevelData& packet) {
    if (auto it = json.find("result"); it != json.end() && it->is_string()) packet.result = it->get<std::string>();
    if (auto it = json.find("error"); it != json.end() && it->is_number_integer()) {
        const auto value = it->get<int64_t>();
        // A number outside the 32-bit range, such as 3000000000, leaves `error` as it was.
        if (value >= INT32_MIN && value <= INT32_MAX) packet.error = static_cast<int32_t>(value);
    }
    if (auto it = json.find("user"); it != json.end() && it->is_object()) {
        if (auto name = it->find("name"); name != it->end() && name->is_string())
            packet.user.name = name->get<std::string>();
    }
    auto game = json.find("game");
    // A missing or null `game` still maps: an error reply can carry just `result` and `error`.
    if (game == json.end() || game->is_null()) return true;
    if (!game->is_array()) return false;
    try {
        for (const auto& document : *game) {
            if (!document.is_object()) return false;
            // Documents before a bad one stay in the packet, so callers drop it on false.
            packet.game.push_back(document.get<PacketGameInfo>());
        }
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

}  // namespace Quorvane
