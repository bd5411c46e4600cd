#pragma once
// The two effects the lobby drives: a particle burst and the coin flight from where
// coins are earned to the coin counter.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"

namespace Quorvane {

struct ParticleEffect {
    Handle<ParticleSystem> particle;

    void StartScene();
    void Show();
    void Show(Vec3 position);
    void EndScene();
};

struct CollectEffect {
    Handle<GameObject> container;
    std::string item;  // object template of one flying coin
    Handle<GameObject> startTarget, endTarget;
    float time = 0.5f;
    std::vector<Handle<GameObject>> pool;

    void StartScene() {}
    void Collect(int count);
    void EndScene();
};

}  // namespace Quorvane
