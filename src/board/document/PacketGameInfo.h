#pragma once
// The level document: one JSON object per level, its fields mapped by name. The string fields hold
// the small text languages that the parsers in this folder read.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Quorvane {

struct PacketGameInfo {
    int32_t gid = 0;         // level number; not read by the board
    int32_t difficulty = 0;  // not read by the game
    std::string clear_condition;
    int32_t items = 0;     // not read by the game
    int32_t boosters = 0;  // not read by the game
    int32_t move_cnt = 0;
    int32_t powerup = 0;
    std::string drop_data;
    std::string board_data;
    std::string system_data;
    std::string mission_data;
    // The game's own key: the name of the tutorial page shown when play starts (empty: none).
    std::string tutorial;

    friend bool operator==(const PacketGameInfo&, const PacketGameInfo&) = default;
};

// Field mapping by name. Missing keys and null values leave the field at its default; a value of
// the wrong JSON type throws nlohmann::json::type_error, as every nlohmann mapping does. The level
// start does not call these directly: ParseLevelDocument checks every field first and never throws.
void to_json(nlohmann::json& j, const PacketGameInfo& info);
void from_json(const nlohmann::json& j, PacketGameInfo& info);

}  // namespace Quorvane
