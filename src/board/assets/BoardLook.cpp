/*
 * Plays the visual feedback of the board: particle bursts, flashes, the squash of a popped chip
 * and camera shake. ChipPopped joins the squash with a burst in the chip's colour. Bursts and
 * flashes borrow pooled objects and hand them back after a delay, while squash and shake run as
 * tweens. Reduced motion or an unseen engine suppresses particles and shake, but a popped picture
 * still shrinks over its full time.
 */
#include "board/assets/BoardLook.h"

#include "board/Board.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Pool.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "framework/PlayerSettings.h"

namespace Quorvane::BoardLook {
namespace {

// Serves as both the particles' lifetime and the delay before their object returns to the pool, so
// the two end together.
constexpr float kParticleLifetime = 0.45f;

// The shake under way and the camera it moves, kept between calls so that a new shake can stop the
// old one and undo its offset.
struct ShakeState {
    TweenHandle tween;
    Handle<Camera> camera;
};

ShakeState& shake() {
    return Engine::current().Part<ShakeState>();
}

GameObject* SpawnEffect(const std::string& templateName) {
    SpawnPool* pool = SpawnStringIngameEffect::Pool();
    return pool ? pool->Spawn(templateName) : nullptr;
}

}  // namespace

bool ReducedMotion() {
    return PlayerSettings::ReducedMotion();
}

bool Shown() {
    return !Engine::unseen();
}

Color BurstColor(BoardIngredient type) {
    switch (type) {
        case BoardIngredient::RedChip: return {0.96f, 0.33f, 0.33f, 1};
        case BoardIngredient::YellowChip: return {1.0f, 0.84f, 0.25f, 1};
        case BoardIngredient::GreenChip: return {0.40f, 0.85f, 0.38f, 1};
        case BoardIngredient::CyanChip: return {0.35f, 0.86f, 0.95f, 1};
        case BoardIngredient::BlueChip: return {0.36f, 0.52f, 0.98f, 1};
        case BoardIngredient::PurpleChip: return {0.75f, 0.45f, 0.95f, 1};
        default: return {1.0f, 0.95f, 0.75f, 1};
    }
}

void Burst(Vec3 world, Color color, int count, float speed) {
    if (count <= 0 || ReducedMotion() || !Shown()) return;
    GameObject* object = SpawnEffect(kParticlesTemplate);
    if (!object) return;
    object->SetPosition(world);
    object->SetLocalScale({1, 1, 1});
    auto* particles = object->GetComponent<ParticleSystem>();
    if (!particles) {
        // Without this early return to the pool, an object lacking a particle system would stay
        // out for good.
        SpawnStringIngameEffect::Despawn(object);
        return;
    }
    particles->burstCount = count;
    particles->color = color;
    // The speed argument is a multiplier: 1 gives 70 to 170, 2 gives 140 to 340.
    particles->speedMin = 70 * speed;
    particles->speedMax = 170 * speed;
    particles->lifetime = kParticleLifetime;
    particles->Play();
    SpawnStringIngameEffect::Despawn(object, kParticleLifetime);
}

GameObject* Flash(const std::string& templateName, Vec3 world, float seconds) {
    GameObject* object = SpawnEffect(templateName);
    if (!object) return nullptr;
    object->SetPosition(world);
    // A pooled object can still carry the scale, rotation or tint of its last use, so each is set
    // again here.
    object->SetLocalScale({1, 1, 1});
    object->SetLocalRotationZ(0);
    if (auto* sprite = object->GetComponentInChildren<SpriteRenderer>()) {
        sprite->color = Color::White();
        sprite->SetSortingLayer(Board::sortingLayerEffect);
    }
    SpawnStringIngameEffect::Despawn(object, seconds);
    return object;
}

void Squash(GameObject* picture, float seconds) {
    if (!picture) return;
    // Wide and low for the first fifth, then it shrinks to nothing by the end: the one tween of
    // the pop keeps its length, whatever the look.
    Tweens::Value(0, 1, seconds, [h = Handle<GameObject>(picture)](float t) {
        // The picture may be destroyed while the tween runs, hence the handle looked up on every
        // step.
        GameObject* p = h.Get();
        if (!p) return;
        constexpr float kSquashEnd = 0.2f;
        if (t < kSquashEnd) {
            const float k = t / kSquashEnd;
            // At t = 0.1, k is 0.5 and the scale is 1.125 by 0.9; at the end of this phase it
            // reaches 1.25 by 0.8.
            p->SetLocalScale({1 + 0.25f * k, 1 - 0.2f * k, 1});
        } else {
            const float k = Evaluate(Ease::InBack, (t - kSquashEnd) / (1 - kSquashEnd));
            const float s = 1 - k;
            // Starts at 1.25 by 0.8, where the first phase stopped, and ends at zero. The 0.3 term
            // vanishes at both ends and adds height between: s = 0.5 gives 0.625 by 0.475. InBack
            // first dips below 0, so s briefly exceeds 1 and the picture swells before shrinking.
            p->SetLocalScale({1.25f * s, 0.8f * s + 0.3f * s * (1 - s), 1});
        }
    }, picture);
}

void Shake(float strength, float seconds) {
    if (ReducedMotion() || !Shown() || seconds <= 0) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    ShakeState& state = shake();
    // Two live tweens would both write the offset, so the old one is stopped first. Its camera may
    // differ from the current one and is put back to rest separately.
    state.tween.Kill();
    if (Camera* last = state.camera.Get()) last->drawOffset = {0, 0};
    state.camera = camera;
    const Handle<Camera> target(camera);
    state.tween = Tweens::Value(1, 0, seconds, [target, strength](float fade) {
                      Camera* c = target.Get();
                      if (!c) return;
                      Random& rng = Engine::cosmeticRandom();
                      // The range narrows as fade runs from 1 to 0: a strength of 10 gives offsets
                      // within 5 either way at the halfway point.
                      const float s = strength * fade;
                      c->drawOffset = {rng.Range(-s, s), rng.Range(-s, s)};
                  }, camera->gameObject())
                      .OnComplete([target] {
                          if (Camera* c = target.Get()) c->drawOffset = {0, 0};
                      });
}

void ChipPopped(GameObject* picture, const Cell* cell, BoardIngredient type, float seconds) {
    if (!Shown()) {
        // The plain shrink, the cheapest tween that ends where the squash does.
        if (picture) Tweens::Scale(picture, 0.0f, seconds);
        return;
    }
    Squash(picture, seconds);
    if (!cell) return;
    Burst(cell->gameObject()->position(), BurstColor(type), 8);
}

}  // namespace Quorvane::BoardLook
