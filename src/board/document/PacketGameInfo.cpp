/*
 * Maps a level document to and from JSON by key. Reading passes over missing and null keys through
 * ReadField, while writing puts out every field except an empty tutorial. A new field has to be
 * added to both functions, or it is lost on a round trip.
 */
#include "board/document/PacketGameInfo.h"

#include <nlohmann/json.hpp>

namespace Quorvane {
namespace {

// Leaves the field untouched when the key is missing or null, so defaults survive only if the
// caller passes a fresh object. The field's type picks the conversion: for an int32_t, 12.7 is cut
// to 12, while a string throws.
template <class T>
void ReadField(const nlohmann::json& j, const char* key, T& field) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    it->get_to(field);
}

}  // namespace

void to_json(nlohmann::json& j, const PacketGameInfo& info) {
    j = nlohmann::json{{"gid", info.gid},
                       {"difficulty", info.difficulty},
                       {"clear_condition", info.clear_condition},
                       {"items", info.items},
                       {"boosters", info.boosters},
                       {"move_cnt", info.move_cnt},
                       {"powerup", info.powerup},
                       {"drop_data", info.drop_data},
                       {"board_data", info.board_data},
                       {"system_data", info.system_data},
                       {"mission_data", info.mission_data}};
    // Left out when empty, so a level without a tutorial gains no extra key.
    if (!info.tutorial.empty()) j["tutorial"] = info.tutorial;
}

void from_json(const nlohmann::json& j, PacketGameInfo& info) {
    ReadField(j, "gid", info.gid);
    ReadField(j, "difficulty", info.difficulty);
    ReadField(j, "clear_condition", info.clear_condition);
    ReadField(j, "items", info.items);
    ReadField(j, "boosters", info.boosters);
    ReadField(j, "move_cnt", info.move_cnt);
    ReadField(j, "powerup", info.powerup);
    ReadField(j, "drop_data", info.drop_data);
    ReadField(j, "board_data", info.board_data);
    ReadField(j, "system_data", info.system_data);
    ReadField(j, "mission_data", info.mission_data);
    // Not a key of the level format itself: anything but a page name reads as no tutorial.
    if (const auto it = j.find("tutorial"); it != j.end() && it->is_string()) info.tutorial = it->get<std::string>();
}

}  // namespace Quorvane
