#pragma once
// A full-screen cover shown while something loads, faded in and out over 0.5 s.
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Component.h"

namespace Quorvane {

class CanvasGroup;
class GameObject;

class LoadingHandler : public Component {
public:
    static constexpr float FADE_SECONDS = 0.5f;

    // The cover: an object with an opacity group.
    Handle<GameObject> canvasLoading;

    void ShowLoading(bool fade);
    void HideLoading(bool fade);

    bool IsShown() const;
    float Opacity() const;

private:
    CanvasGroup* Group() const;
    RoutineHandle fading_;
};

// The lobby's cover; the lobby hands it the scene's start and end, which it does not need.
class LobbyLoading : public LoadingHandler {
public:
    void StartScene() {}
    void EndScene() {}
};

}  // namespace Quorvane
