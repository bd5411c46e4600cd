/*
 * Turns the way a level was left into the state the lobby is started with, then asks for the
 * switch. The final false keeps the level's scene loaded, so it can be entered again without
 * another load.
 */
#include "shell/LobbySceneManager.h"

#include "shell/SceneLoadManager.h"

namespace Quorvane {

void LobbySceneManager::ChangeScene(LobbyTransitionType type) {
    SceneParamData param;
    switch (type) {
        case LobbyTransitionType::E_INGAME_CLEAR:
            param.state = SceneParamData::State::CLEAR;
            break;
        case LobbyTransitionType::E_INGAME_FAIL:
            param.state = SceneParamData::State::FAIL;
            break;
        case LobbyTransitionType::E_INGAME_QUIT:
            param.state = SceneParamData::State::OUT;
            break;
        default:
            param.state = SceneParamData::State::START;
            break;
    }
    SceneLoadManager::Instance()->ChangeScene("Lobby", std::move(param), false);
}

}  // namespace Quorvane
