#pragma once
// "Container", the first scene: it holds the services of the whole run and is never unloaded.
// Its Container object starts the services and then loads the splash next to itself.
#include "engine/Component.h"
#include "engine/Scene.h"

namespace Quorvane {

class Container : public Component {
public:
    static constexpr const char* sceneName = "Container";

    void OnQuorvaneInitialize() {}

protected:
    void Awake() override;
};

namespace ContainerScene {
void Build(Scene& scene);
}

}  // namespace Quorvane
