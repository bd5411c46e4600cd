#pragma once
// The component on the first root object of a scene that the scene flow hands the switches to.
// Its class is named after its scene ("Loader", "Lobby", "Game").
#include "play/level/SceneParamData.h"

namespace Quorvane {

class SceneRoot {
public:
    virtual ~SceneRoot() = default;
    // The scene has become the active one, for the reason in `param`.
    virtual void StartScene(SceneParamData param) = 0;
    // The scene is being left.
    virtual void EndScene() = 0;
};

}  // namespace Quorvane
