#pragma once
// Scene and UI templates by name: the registry popups, HUD parts and the level scene take their
// templates from. The 64 names are fixed; a name's index is its position in the list.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Singleton.h"
#include "framework/TypeName.h"

namespace Quorvane {

class GameObject;

class ResourceManager : public SingletonForSceneObject<ResourceManager> {
public:
    static constexpr const char* RESOURCE_PATH = "Assets/QuorvaneProject/WorkAssets/Resource";
    static constexpr std::array<std::string_view, 66> resourceNames{
        "Biscuit",
        "Box",
        "Box1",
        "Box2",
        "Box3",
        "Box4",
        "Box5",
        "BringDownGoal",
        "Cell",
        "ChipBlue",
        "ChipCyan",
        "ChipGreen",
        "ChipPurple",
        "ChipRed",
        "ChipSelector",
        "ChipYellow",
        "Conveyor",
        "ConveyorPortal",
        "GrassTile",
        "GrassTile1",
        "GrassTile2",
        "HorizontalBomb",
        "MovingCell",
        "RainbowBall",
        "RotatingCell",
        "RoundBomb",
        "SpringJail",
        "SpringJail1",
        "SpringJail2",
        "SpringJail3",
        "ToyBall",
        "ToyMouse",
        "VerticalBomb 1",
        "VerticalBomb",
        "eff_1x4",
        "eff_2x2",
        "eff_3x3",
        "eff_4x1",
        "eff_boxpop",
        "eff_collecting_toy_mouse",
        "eff_grasspop",
        "eff_hint_outline",
        "eff_roll_the_toy_ball",
        "eff_tile_highlight",
        "eff_topui_collect",
        "CanvasGameUI",
        "CommonResource",
        "ResourceManager",
        "ClearCondition",
        "IngameUI",
        "ToastMessageLevelClear",
        "ToastMessageShuffle",
        "Loader",
        "LobbyClip",
        "LobbyUI",
        "CanvasNetworkLoading",
        "PopupCommon",
        "PopupGameClear",
        "PopupGameFail",
        "PopupGamePlay",
        "PopupGameStartSlide",
        "PopupOutOfMoves",
        "PopupShop",
        "SoundManager",
        "PopupPause",
        "PopupSettings",
    };

    // The templates, by index: configured with the scene; when nothing is configured, index i is
    // the object template named after resourceNames[i].
    std::vector<std::string> arrResouce;
    std::map<std::string, int32_t, std::less<>> _dicResource;

    void QuorvaneAwake() override;

    // The template registered under `strClass_`, or "" with the error
    // "<name>에 해당하는 프리팹이 없습니다".
    std::string Get(std::string_view strClass_) const;
    template <class T>
    std::string Get() const {
        return Get(ShortTypeName<T>());
    }
    // A new copy of that template, or null.
    GameObject* Instantiate(std::string_view strClass_, GameObject* parent = nullptr) const;

    // Makes the popup managers take their templates from this registry (the instance of the
    // moment, made on demand), so that a popup is made only under one of the registry's names.
    static void InstallAsPopupSource();
};

}  // namespace Quorvane
