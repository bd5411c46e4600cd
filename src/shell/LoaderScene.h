#pragma once
// "Loader": signs the player in, loads their record, loads the lobby and the level scene side by
// side while the gauge fills (0, 10, 15, 50, 100 %), and a second after 100 % opens the lobby.
//
// Where start-up cannot go on (no user id, no record) the player is told why in a message box
// that offers to try again, instead of being left at 15 % with nothing happening; nothing stored
// is touched.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "framework/Singleton.h"
#include "play/level/SceneRoot.h"

namespace Quorvane {

class GameObject;
class LocalizationText;
struct UserData;

class Loader : public SingletonForSceneObject<Loader>, public SceneRoot {
public:
    static constexpr const char* sceneName = "Loader";
    static constexpr const char* HOLDER_NAME = "ZudaDazevov";
    static constexpr float COMPLETE_DELAY = 1;

    // The gauge bar: its horizontal scale is the progress, 0 to 1.
    Handle<GameObject> bar;
    Handle<LocalizationText> txt;
    Handle<LocalizationText> txtUID;
    Handle<LocalizationText> txtVersion;
    std::string version = "alpha-0.1.0";
    // The object that holds the player's services for the whole run.
    Handle<GameObject> ZudaDazevov;

    void OnScene();
    void OnAuthInit(bool isLocal);
    void OnLogin(const std::string& uid);
    void OnLoadMyinfo(UserData* user);
    void LoadScenes();
    void SetGage(float percent);
    void LoadComplete();
    void StartScene(SceneParamData) override {}
    void EndScene() override {}

    // Start-up stopped: the reason in the message box, with a way to try again.
    void StopStartUp(int reasonStringId);

    void QuorvaneAwake() override;
    void Term() override;

private:
    uint64_t sceneListener_ = 0;
};

namespace LoaderScene {
void Build(Scene& scene);
}

}  // namespace Quorvane
