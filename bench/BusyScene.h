#pragma once
// The scene the engine benchmarks run: 200 live objects under one board, each with an Update,
// 50 of them blinking in a routine and 50 scaling in a looping tween.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace QuorvaneBench {

struct Spinner : Quorvane::Component {
    float angle = 0;
    void Update() override { angle += 1; }
};

inline Quorvane::Routine Blink(Quorvane::Handle<Quorvane::GameObject> self) {
    for (;;) {
        co_await Quorvane::Seconds(0.1f);
        if (!self) co_return;
        self->SetLocalRotationZ(self->localRotationZ() + 1);
        co_await Quorvane::NextFrame();
    }
}

// Builds the scene in the current engine.
inline void BuildBusyScene() {
    using namespace Quorvane;
    GameObject* board = GameObject::Create("board");
    for (int i = 0; i < 199; ++i) {
        GameObject* chip = GameObject::Create("chip", board);
        chip->SetLocalPosition({static_cast<float>(i % 12) * 56, static_cast<float>(i / 12) * 56});
        chip->AddComponent<SpriteRenderer>()->sprite = "ChipRed";
        chip->AddComponent<Spinner>();
        if (i < 50) chip->StartRoutine(Blink(chip));
        if (i >= 50 && i < 100)
            Tweens::Scale(chip, 1.2f, 0.3f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
    }
}

}  // namespace QuorvaneBench
