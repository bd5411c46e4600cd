#pragma once
// The lobby between levels: the girl, the car with the parts bought so far, the coins, the play
// button with the next level and the build button. It keeps no data of its own: it works on the
// signed-in player's record and saves it after every change.
//
//   VISIT  first arrival after start-up: everything is set up and slides in
//   CLEAR  back from a won level: +90 coins, the next level (at most 45), a happy girl
//   FAIL, OUT  back from a lost or abandoned level: only the music starts again
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "framework/Singleton.h"
#include "play/level/SceneRoot.h"
#include "shell/UserData.h"

namespace Quorvane {

class Camera;
class DataManager;
class LobbyBg;
class LobbyBottom;
class LobbyCheat;
class LobbyEffect;
class LobbyLoading;
class LobbyTop;
struct ResPacketLevelData;

class Lobby : public SingletonForSceneObject<Lobby>, public SceneRoot {
public:
    static constexpr const char* sceneName = "Lobby";
    static constexpr int LEVEL_REWARD = 90;
    static constexpr int STEP_PRICE = 90;
    static constexpr int COINS_FLOWN = 5;
    static constexpr const char* MUSIC = "st_lobby_bgm";

    Handle<Camera> cameraUI;
    Handle<Camera> cameraClip;
    Handle<LobbyTop> top;
    Handle<LobbyBottom> bottom;
    Handle<LobbyLoading> loading;
    Handle<LobbyBg> bg;
    Handle<LobbyEffect> effect;
    Handle<LobbyCheat> cheat;

    // The signed-in player's record (DataManager's), or null before sign-in.
    UserData* user() const;

    void StartScene(SceneParamData param) override;
    void EndScene() override;

    // The record after the level it names is won: 90 coins more and the next level (the last
    // one stays the next once it is won).
    static UserData ClearedRecord(const UserData& record);

    bool CheckBuyable() const;
    bool CheckPlayable() const;
    static std::string GetTalkText();

    void Visit();
    void PlayVisitEffect();
    void ShowTutorial();
    void GameStart();
    void OnLoadLevelData(const ResPacketLevelData* levelData);
    void GameClear();
    void GameFail();
    void GameOut();
    void AddFurniture();

    void QuorvaneAwake() override;
    void Term() override;

private:
    // The clear popup shows a win the lobby pays later: it is kept at once (DataManager::KeepClear).
    void KeepShownClear(const std::string& popupName);
    void PlayMusic();
    // False when the store did not keep the record (the player is told).
    bool Save();
    void ShowMessage(int stringId);

    uint64_t popupListener_ = 0;
};

}  // namespace Quorvane
