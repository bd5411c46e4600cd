/*
 * Registers the scene builders and plugs the level scene into the rest of the game through the
 * function hooks of LevelSceneLink. Start sets the hooks before it loads Container, so they are in
 * place when the scene flow begins, and Stop clears them. The hooks fetch their managers at each
 * call instead of capturing them, because the loader scene adds those components to its holder
 * only later.
 */
#include "shell/GameShell.h"

#include "engine/Scene.h"
#include "play/level/GameScene.h"
#include "play/level/LevelSceneLink.h"
#include "shell/ContainerScene.h"
#include "shell/DataManager.h"
#include "shell/LoaderScene.h"
#include "shell/SceneLoadManager.h"
#include "shell/SplashScene.h"
#include "shell/lobby/Lobby.h"
#include "shell/lobby/LobbyScene.h"

namespace Quorvane::GameShell {

void RegisterScenes() {
    auto registerOnce = [](const char* name, SceneManager::Builder builder) {
        // A builder already registered under the name stays, so a second call, or a substitute
        // registered beforehand, is not overridden.
        if (!SceneManager::IsRegistered(name)) SceneManager::Register(name, std::move(builder));
    };
    registerOnce(Container::sceneName, &ContainerScene::Build);
    registerOnce(Splash::sceneName, &SplashScene::Build);
    registerOnce(Loader::sceneName, &LoaderScene::Build);
    registerOnce(Lobby::sceneName, &LobbyScene::Build);
    GameScene::Register();
}

void Start() {
    RegisterScenes();
    LevelSceneLink::changeScene = [](const std::string& sceneName, const SceneParamData& param) {
        SceneLoadManager::Instance()->ChangeScene(sceneName, param, false);
    };
    LevelSceneLink::loadLevelData = [](int32_t gid, LevelSceneLink::LevelDataHandler handler) {
        DataManager::Instance()->LoadLevelData(gid, std::move(handler));
    };
    LevelSceneLink::myInfo = [] {
        const UserData& user = DataManager::Instance()->user;
        return LevelPlayerInfo{user.gid, user.coin};
    };
    LevelSceneLink::tutorialSeen = [](const std::string& page) {
        return DataManager::Instance()->user.SawTutorial(page);
    };
    LevelSceneLink::tutorialShown = [](const std::string& page) {
        // Kept in memory even when the store refuses the write: this run shows the page once.
        UserData& record = DataManager::Instance()->user;
        // A page already listed ends here, which keeps the list free of duplicates and spares a
        // write.
        if (record.SawTutorial(page)) return;
        record.tutorials.push_back(page);
        DataManager::Instance()->UpdateMyinfo(record);
    };
    Scene* container = SceneManager::LoadScene(Container::sceneName);
    SceneManager::SetActiveScene(container);
}

void Stop() {
    LevelSceneLink::Reset();
}

}  // namespace Quorvane::GameShell
