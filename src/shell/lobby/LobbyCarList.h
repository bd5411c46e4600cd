#pragma once
// The car of the lobby: one of the car templates, whose child "step" holds the parts bought for
// it ("01", "02", ... in the order they are bought).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Quorvane {

class GameObject;

class LobbyCarList : public Component {
public:
    Handle<GameObject> container;
    std::vector<std::string> list;  // car id n is the template at n - 1
    Handle<GameObject> current;
    std::vector<Handle<GameObject>> steps;
    Handle<GameObject> step;  // the part revealed last

    void StartScene();
    void Change(int id, int carstep);
    void FindSteps();
    // Parts 1 .. lastStep - 1 are shown: none at car step 1, all ten at 11.
    void InitSteps(int lastStep);
    void NextStep(int stepNumber, bool ani);
    GameObject* GetStep() const;

    int StepsShown() const;
};

}  // namespace Quorvane
