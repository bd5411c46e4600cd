/*
 * Emits particles as child objects with a sprite each and moves, shrinks and fades them every
 * Update. Play throws the burst and starts the clocks; Update then emits by rate, checks the
 * duration and steps all particles, new ones included. The list holds handles, so a particle
 * destroyed elsewhere is simply skipped and dropped.
 */
#include "engine/ParticleSystem.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace Quorvane {

void ParticleSystem::Play() {
    playing_ = true;
    playClock_ = emitClock_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (!clear) return;
    for (auto& p : particles_)
        if (GameObject* o = p.object.Get()) GameObject::Destroy(o);
    particles_.clear();
}

std::size_t ParticleSystem::particleCount() const {
    std::size_t n = 0;
    for (auto& p : particles_)
        if (p.object) ++n;
    return n;
}

// Update alone ages particles, so those in flight are cleared when it is switched off.
void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::Emit(int count) {
    Random& rng = Engine::cosmeticRandom();
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::Create("particle", gameObject());
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->sprite = picture;
        sprite->size = {startSize, startSize};
        sprite->color = color;
        sprite->SetSortingLayer(sortingLayer);
        sprite->orderInLayer = orderInLayer;
        // Angle and speed make the velocity: 90 degrees at speed 100 is straight up, (0, 100).
        const float angle = rng.Range(0.0f, 360.0f) * kDegToRad;
        const float speed = rng.Range(speedMin, speedMax);
        particles_.push_back({o, {std::cos(angle) * speed, std::sin(angle) * speed}, 0});
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (playing_) {
        playClock_ += dt;
        if (ratePerSecond > 0) {
            emitClock_ += dt * ratePerSecond;
            int n = static_cast<int>(emitClock_);
            // The fraction carries over so that low rates still emit: at 10 per second, a 0.25 s
            // step gives 2.5, which emits 2 and keeps 0.5.
            emitClock_ -= static_cast<float>(n);
            Emit(n);
        }
        if (playClock_ >= duration) {
            if (loop)
                Play();
            else
                playing_ = false;
        }
    }
    for (auto& p : particles_) {
        GameObject* o = p.object.Get();
        if (!o) continue;
        p.age += dt;
        if (p.age >= lifetime) {
            GameObject::Destroy(o);
            // Destroy is only queued until the end of the frame, so the handle would still
            // resolve; resetting it lets the erase below drop the entry now.
            p.object.Reset();
            continue;
        }
        p.velocity.y += gravity * dt;
        Vec3 at = o->localPosition();
        o->SetLocalPosition({at.x + p.velocity.x * dt, at.y + p.velocity.y * dt, at.z});
        // Runs from 0 towards 1: at age 0.3 of 0.6, a size going from 18 to 6 is 12 and the
        // opacity is halved.
        const float k = p.age / lifetime;
        if (auto* sprite = o->GetComponent<SpriteRenderer>()) {
            const float size = startSize + (endSize - startSize) * k;
            sprite->size = {size, size};
            sprite->color = color.WithAlpha(color.a * (1 - k));
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return !p.object; });
}

}  // namespace Quorvane
