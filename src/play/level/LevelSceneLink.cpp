/*
 * Forwards the level's outside requests to functions installed in static slots shared by the whole
 * program, and answers an empty slot with a logged error, a null level or a default player record.
 */
#include "play/level/LevelSceneLink.h"

#include "framework/Debug.h"

namespace Quorvane {

void LevelSceneLink::ChangeScene(const std::string& sceneName, const SceneParamData& param) {
    if (!changeScene) {
        Debug::LogError("no scene flow to change to the scene " + sceneName);
        return;
    }
    // The changer may replace itself (a new session installs its own); call a copy.
    const SceneChanger changer = changeScene;
    changer(sceneName, param);
}

void LevelSceneLink::LoadLevelData(int32_t gid, LevelDataHandler handler) {
    if (!loadLevelData) {
        // Calling an empty std::function throws, so a caller that passed no handler simply gets no
        // answer.
        if (handler) handler(nullptr);
        return;
    }
    const LevelDataLoader loader = loadLevelData;
    loader(gid, std::move(handler));
}

LevelPlayerInfo LevelSceneLink::MyInfo() {
    return myInfo ? myInfo() : LevelPlayerInfo{};
}

void LevelSceneLink::Reset() {
    changeScene = nullptr;
    loadLevelData = nullptr;
    myInfo = nullptr;
    tutorialSeen = nullptr;
    tutorialShown = nullptr;
}

}  // namespace Quorvane
