#include <gtest/gtest.h>

#include <cstring>

#include "HeadlessTest.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace Quorvane {
namespace {

// Moves by random steps, shakes on touches and spawns children now and then: everything
// that could make two runs drift apart.
struct Wanderer : Component {
    void Update() override {
        Random& rng = Engine::random();
        Vec3 p = gameObject()->localPosition();
        gameObject()->SetLocalPosition(
            {p.x + rng.Range(-1.0f, 1.0f), p.y + static_cast<float>(rng.Range(-2, 3)), 0});
        if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began)
            Tweens::ShakePosition(gameObject(), 0.3f, 5);
        if (rng.Range(0, 40) == 0)
            GameObject::Create("spark", gameObject())->SetLocalPosition({rng.value(), 0});
    }
};

uint64_t RunAndHash(uint64_t seed) {
    auto backend = std::make_unique<HeadlessBackend>();
    HeadlessBackend* headless = backend.get();
    EngineSettings settings;
    settings.seed = seed;
    Engine::Start(std::move(backend), settings);
    for (int i = 0; i < 5; ++i) GameObject::Create("w")->AddComponent<Wanderer>();
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
        auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 50 == 10) headless->PointerDown({100, 100});
        if (frame % 50 == 20) headless->PointerUp({100, 100});
        Engine::RunFrame();
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects()) {
            Vec3 p = root->position();
            mix(&p, sizeof p);
            std::size_t children = root->childCount();
            mix(&children, sizeof children);
        }
    }
    Engine::Shutdown();
    return hash;
}

TEST(Determinism, TheSameSeedAndInputGiveTheSameFramesAndAnotherSeedDoesNot) {
    const uint64_t first = RunAndHash(7);
    EXPECT_EQ(first, RunAndHash(7));
    EXPECT_NE(first, RunAndHash(8));
}

}  // namespace
}  // namespace Quorvane
