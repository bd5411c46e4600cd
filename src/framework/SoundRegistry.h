// The fixed registries of music and effect names.
//
// Every sound in the game is played by name; the name is turned into a position in the
// clip list of its player. The positions follow the order in which the clip lists were
// authored, which is alphabetical except for two spots: "pt_sfx_ingame_block_3x3_use 1"
// comes before "pt_sfx_ingame_block_3x3_use", and the numbered combo clips run
// 1, 10-16, 2-9. The sounds of the board's and the screens' look (bursts, praise, popups
// opening and closing, scene fades, the lobby's sparkle) came later and follow in their own
// alphabetical run at the end, so no earlier clip changes its position. Names are matched
// exactly, spaces included.
//
// These tables are the one place the names are written down: the sound manager fills its
// players from them, the clip generator in tools/soundgen writes one clip per name, and the
// tests check that the clip folders and the tables agree.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvane {

class SoundRegistry {
public:
    // Which of the two players a clip belongs to; also picks its folder under data/sound.
    enum class E_Kind { BGM, EFFECT };

    static constexpr std::array<std::string_view, 4> kMusicNames{
        "bgm_sample",
        "pt_bgm_ingame_normal",
        "pt_bgm_lobby_normal",
        "st_lobby_bgm",
    };

    static constexpr std::array<std::string_view, 73> kEffectNames{
        "effect_sample",
        "pt_sfx_common_button",
        "pt_sfx_common_popup",
        "pt_sfx_ingame_block_2x2_appear",
        "pt_sfx_ingame_block_2x2_end",
        "pt_sfx_ingame_block_2x2_loop",
        "pt_sfx_ingame_block_2x2_start",
        "pt_sfx_ingame_block_3x3_use 1",
        "pt_sfx_ingame_block_3x3_use",
        "pt_sfx_ingame_block_4x1_or_3x3_appear",
        "pt_sfx_ingame_block_4x1_use",
        "pt_sfx_ingame_block_5x1_appear",
        "pt_sfx_ingame_block_5x1_use",
        "pt_sfx_ingame_block_break",
        "pt_sfx_ingame_block_break_1",
        "pt_sfx_ingame_block_break_10",
        "pt_sfx_ingame_block_break_11",
        "pt_sfx_ingame_block_break_12",
        "pt_sfx_ingame_block_break_13",
        "pt_sfx_ingame_block_break_14",
        "pt_sfx_ingame_block_break_15",
        "pt_sfx_ingame_block_break_16",
        "pt_sfx_ingame_block_break_2",
        "pt_sfx_ingame_block_break_3",
        "pt_sfx_ingame_block_break_4",
        "pt_sfx_ingame_block_break_5",
        "pt_sfx_ingame_block_break_6",
        "pt_sfx_ingame_block_break_7",
        "pt_sfx_ingame_block_break_8",
        "pt_sfx_ingame_block_break_9",
        "pt_sfx_ingame_block_drop",
        "pt_sfx_ingame_block_miss",
        "pt_sfx_ingame_block_move",
        "pt_sfx_ingame_block_shuffle",
        "pt_sfx_ingame_get_clear_obj",
        "pt_sfx_ingame_level_clear",
        "pt_sfx_ingame_level_cleared",
        "pt_sfx_ingame_level_fail",
        "pt_sfx_ingame_level_start",
        "pt_sfx_ingame_moves_low",
        "pt_sfx_ingame_obj_box_1",
        "pt_sfx_ingame_obj_box_2",
        "pt_sfx_ingame_obj_box_3",
        "pt_sfx_ingame_obj_box_4",
        "pt_sfx_ingame_obj_box_5",
        "pt_sfx_ingame_obj_box_6",
        "pt_sfx_ingame_obj_diamond_down",
        "pt_sfx_ingame_obj_fence_1",
        "pt_sfx_ingame_obj_fence_2",
        "pt_sfx_ingame_obj_fence_3",
        "pt_sfx_ingame_obj_fence_4",
        "pt_sfx_ingame_obj_leaf",
        "pt_sfx_lobby_build_artificial_building",
        "pt_sfx_lobby_build_artificial_metal",
        "pt_sfx_lobby_build_complete",
        "pt_sfx_lobby_build_natural_ground",
        "pt_sfx_lobby_build_natural_leaf",
        "pt_sfx_lobby_build_natural_rock",
        "pt_sfx_lobby_build_natural_water",
        "pt_sfx_lobby_town_complete_fireworks",
        "pt_sfx_lobby_town_complete_landmark",
        "pt_sfx_lobby_town_complete_landmark_1stage",
        "st_lobby_add_funiture",
        "st_lobby_common_button",
        "st_lobby_sfx_coin_add",
        "st_lobby_sfx_say",
        "pt_sfx_common_popup_close",
        "pt_sfx_common_scene_fade",
        "pt_sfx_ingame_firework_pop",
        "pt_sfx_ingame_praise",
        "pt_sfx_ingame_shake_thump",
        "pt_sfx_ingame_yarn_beam",
        "st_lobby_sfx_sparkle",
    };

    // Position of the name in its list, or nothing for a name that is not registered.
    static std::optional<int> MusicIndex(std::string_view name_);
    static std::optional<int> EffectIndex(std::string_view name_);
    static std::optional<int> Index(E_Kind kind_, std::string_view name_);

    // Folder of a kind's clips relative to data/sound: "bgm" or "effect".
    static std::string_view Folder(E_Kind kind_);

    // Clip file of a name relative to data/sound, e.g. "effect/pt_sfx_common_button.wav".
    // The name is used as it stands, so a registered name with a space gives a file name with
    // a space. Unregistered names are not checked here; callers look the index up first.
    static std::string ClipPath(E_Kind kind_, std::string_view name_);
};

}  // namespace Quorvane
