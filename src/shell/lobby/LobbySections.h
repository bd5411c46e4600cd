#pragma once
// The sections of the lobby screen, each started and ended with the scene.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ui.h"
#include "play/effects/LobbyEffects.h"

namespace Quorvane {

class LobbyCarList;
class LobbyGirlList;
class LobbyTooltip;
class LobbyValueBtn;

// The top bar: the coin counter.
class LobbyTop : public Component {
public:
    Handle<LobbyValueBtn> btnCoin;
    Handle<Button> btnSettings;  // opens the settings popup
    void StartScene() {}
    void EndScene() {}
    void OnClickGamePlay() {}
};

// The bottom: the play and build buttons, the two speech bubbles and the girl.
class LobbyBottom : public Component {
public:
    Handle<LobbyValueBtn> btnPlay;
    Handle<LobbyValueBtn> btnBuild;
    Handle<LobbyTooltip> guidePlay;
    Handle<LobbyTooltip> talk;
    Handle<LobbyGirlList> girls;
    void StartScene();
    void EndScene();
};

// The background with the car.
class LobbyBg : public Component {
public:
    Handle<LobbyCarList> cars;
    void StartScene();
};

// The coin flight to the counter and the sparkles of a new car part.
class LobbyEffect : public Component {
public:
    CollectEffect coin;
    ParticleEffect create;
    ParticleEffect createParticle;
    void StartScene();
    void EndScene();
};

// A hook for development tools; it does nothing in the game.
class LobbyCheat : public Component {
public:
    void StartScene() {}
    void EndScene() {}
    void OnEditLevel(const std::string&) {}
};

}  // namespace Quorvane
