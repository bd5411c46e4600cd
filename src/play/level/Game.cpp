/*
 * Carries the level scene between the lobby and a running level. Each exit only differs in the
 * state sent to the lobby, while a retry loads the level data again and goes back through
 * StartScene. The effect pool is made and removed from outside, by IngameManager at level start
 * and teardown.
 */
#include "play/level/Game.h"

#include "engine/Pool.h"
#include "play/level/IngameManager.h"
#include "play/level/LevelSceneLink.h"

namespace Quorvane {

void Game::StartScene(SceneParamData param) {
    // Without level data this passes null, which CallbackGameStart ignores, yet the camera still
    // goes on.
    IngameManager::Inst()->CallbackGameStart(param.levelData ? &*param.levelData : nullptr);
    if (Camera* camera = gameCamera.Get()) camera->SetEnabled(true);
}

void Game::OnClear() {
    ChangeToLobby(SceneParamData::State::CLEAR);
}

void Game::OnFail() {
    ChangeToLobby(SceneParamData::State::FAIL);
}

void Game::OnOut() {
    ChangeToLobby(SceneParamData::State::OUT);
}

void Game::ChangeToLobby(SceneParamData::State state) {
    SceneParamData param;
    param.state = state;
    LevelSceneLink::ChangeScene(lobbySceneName, param);
}

void Game::OnRetry() {
    // The answer may come after the scene is gone, so the callback holds a handle and then does
    // nothing.
    const Handle<Game> self(this);
    LevelSceneLink::LoadLevelData(LevelSceneLink::MyInfo().gid, [self](const ResPacketLevelData* levelData) {
        if (Game* game = self.Get()) game->OnLoadLevelData(levelData);
    });
}

void Game::OnLoadLevelData(const ResPacketLevelData* levelData) {
    if (!levelData) {
        OnFail();
        return;
    }
    SceneParamData param;
    param.state = SceneParamData::State::START;
    param.levelData = *levelData;
    StartScene(std::move(param));
}

void Game::CreatePool() {
    // A pool that is still alive is kept, so a second call makes no duplicate.
    if (objPoolOfIngameEffects) return;
    SpawnPool* pool = PoolManager::Create(templatePoolOfIngameEffects);
    // Under the scene's root, so that leaving the scene takes the level's effects along.
    pool->gameObject()->SetParent(gameObject(), false);
    objPoolOfIngameEffects = pool->gameObject();
}

void Game::DeletePool() {
    if (!objPoolOfIngameEffects) return;
    PoolManager::Destroy(templatePoolOfIngameEffects);
    // Runs only if the handle still reads an object after the manager's own removal.
    if (GameObject* left = objPoolOfIngameEffects.Get()) GameObject::DestroyImmediate(left);
    objPoolOfIngameEffects.Reset();
}

}  // namespace Quorvane
