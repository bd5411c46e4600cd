/*
 * Swaps the car shown in the lobby and switches its bought parts on. Change puts a new instance in
 * place of the current object, collects its parts into steps and shows those already bought;
 * NextStep then reveals a single part and remembers it for GetStep.
 */
#include "shell/lobby/LobbyCarList.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "framework/Debug.h"

namespace Quorvane {

void LobbyCarList::StartScene() {
    // This child stands in as the current car until the first Change, which destroys it like any
    // older car.
    if (GameObject* box = container.Get()) current = box->Find("000");
}

void LobbyCarList::Change(int id, int carstep) {
    if (id < 1 || id > static_cast<int>(list.size())) {
        Debug::LogError("LobbyCarList: no car " + std::to_string(id));
        return;
    }
    if (GameObject* old = current.Get()) GameObject::Destroy(old);
    GameObject* car = Templates::Instantiate(list[static_cast<std::size_t>(id - 1)], container.Get());
    if (!car) return;
    car->SetLocalPosition({0, 0, 0});
    current = car;
    // The order matters: InitSteps only walks the handles in steps, which until now belong to the
    // car just replaced.
    FindSteps();
    InitSteps(carstep);
}

void LobbyCarList::FindSteps() {
    steps.clear();
    GameObject* car = current.Get();
    GameObject* parts = car ? car->Find("step") : nullptr;
    if (!parts) return;
    for (std::size_t i = 1; i <= parts->childCount(); ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "%02zu", i);
        steps.emplace_back(parts->Find(name));
    }
}

void LobbyCarList::InitSteps(int lastStep) {
    // k counts from zero: with lastStep 3, k 0 and 1 are below 2, so "01" and "02" are shown and
    // "03" onwards is off.
    for (std::size_t k = 0; k < steps.size(); ++k)
        if (GameObject* part = steps[k].Get()) part->SetActive(static_cast<int>(k) < lastStep - 1);
}

void LobbyCarList::NextStep(int stepNumber, bool) {
    if (stepNumber < 1 || stepNumber > static_cast<int>(steps.size())) return;
    GameObject* part = steps[static_cast<std::size_t>(stepNumber - 1)].Get();
    if (!part) return;
    part->SetActive(true);
    step = part;
}

GameObject* LobbyCarList::GetStep() const {
    return step.Get();
}

int LobbyCarList::StepsShown() const {
    int shown = 0;
    for (const Handle<GameObject>& part : steps)
        if (const GameObject* p = part.Get(); p && p->activeSelf()) ++shown;
    return shown;
}

}  // namespace Quorvane
