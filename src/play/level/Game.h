#pragma once
// The controller of the level scene. Its object is named "Game", after the scene, so that the scene
// flow can hand it StartScene and EndScene. It receives the level data when the scene starts, owns
// the pool of in-game effects while a level runs, and leaves for the lobby when the level ends.
#include <string>

#include "board/assets/SpawnStringIngameEffect.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/Singleton.h"
#include "play/level/SceneParamData.h"
#include "play/level/SceneRoot.h"

namespace Quorvane {

class Game : public SingletonForSceneObject<Game>, public SceneRoot {
public:
    static constexpr const char* sceneName = "Game";
    static constexpr const char* lobbySceneName = "Lobby";

    // The pool the in-game effects are taken from; made at the level start under this object.
    std::string templatePoolOfIngameEffects = SpawnStringIngameEffect::poolName;
    // Shows the board; touches are turned into board hits through it.
    Handle<Camera> gameCamera;
    // The live pool object, or none while no level runs.
    Handle<GameObject> objPoolOfIngameEffects;

    // --- the scene flow
    // Starts the level carried by `param` and switches the board camera on.
    void StartScene(SceneParamData param) override;
    void EndScene() override {}

    // --- leaving the level (the end popups, the HUD's option button)
    void OnClear();
    void OnFail();
    void OnOut();
    // Asks the level source for the player's current level again and restarts it in place.
    void OnRetry();
    // No data: the level is failed; otherwise the level starts again in this scene.
    void OnLoadLevelData(const ResPacketLevelData* levelData);

    // --- the effect pool
    void CreatePool();
    void DeletePool();

private:
    void ChangeToLobby(SceneParamData::State state);
};

}  // namespace Quorvane
