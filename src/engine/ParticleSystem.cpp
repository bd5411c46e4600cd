/*
 * Throws sprites out of the emitter's object and moves, shrinks and fades them each frame. Play
 * and Update both create particles through Emit, which wakes resting entries of `particles_`
 * before it makes new objects. Rest ends a flight but keeps the entry, and OnSpawned rebuilds the
 * list from the children after a trip through the pool.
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
    for (auto& p : particles_) Rest(p);
}

void ParticleSystem::Rest(Particle& p) {
    p.alive = false;
    if (GameObject* o = p.object.Get()) o->SetActive(false);
}

std::size_t ParticleSystem::particleCount() const {
    std::size_t n = 0;
    for (auto& p : particles_)
        if (p.alive && p.object) ++n;
    return n;
}

void ParticleSystem::OnSpawned() {
    // Handles read null once the pool has taken the object back; the particle objects are
    // still its children.
    particles_.clear();
    for (auto& child : gameObject()->children()) {
        // Must match the name Emit gives its objects, or they would not be found again; other
        // children are left alone.
        if (child->name() != "particle") continue;
        child->SetActive(false);
        particles_.push_back({child.get(), {}, 0, false});
    }
    playing_ = false;
}

void ParticleSystem::OnDespawned() {
    Stop(true);
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::Emit(int count) {
    Random& rng = Engine::cosmeticRandom();
    // `next` only moves forward: an entry used in this call is alive and gets skipped by the next
    // search, so the whole burst scans the list once.
    std::size_t next = 0;
    for (int i = 0; i < count; ++i) {
        while (next < particles_.size() && (particles_[next].alive || !particles_[next].object)) ++next;
        GameObject* o = nullptr;
        SpriteRenderer* sprite = nullptr;
        if (next < particles_.size()) {
            o = particles_[next].object.Get();
            o->SetActive(true);
            o->SetLocalPosition({0, 0, 0});
            sprite = o->GetComponent<SpriteRenderer>();
        } else {
            o = GameObject::Create("particle", gameObject());
            sprite = o->AddComponent<SpriteRenderer>();
            particles_.push_back({o, {}, 0, false});
        }
        sprite->sprite = picture;
        sprite->size = {startSize, startSize};
        sprite->color = color;
        sprite->SetSortingLayer(sortingLayer);
        sprite->orderInLayer = orderInLayer;
        const float angle = rng.Range(0.0f, 360.0f) * kDegToRad;
        const float speed = rng.Range(speedMin, speedMax);
        // Taken after the push_back, which may move the vector's storage. For a new object, `next`
        // is the old size and so already names the added entry.
        Particle& p = next < particles_.size() ? particles_[next] : particles_.back();
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.age = 0;
        p.alive = true;
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (playing_) {
        playClock_ += dt;
        if (ratePerSecond > 0) {
            // The fraction carries over: at 20 per second and 0.016 s frames the clock gains 0.32
            // a frame, reaches 1.28 on the fourth, emits one and keeps 0.28.
            emitClock_ += dt * ratePerSecond;
            int n = static_cast<int>(emitClock_);
            emitClock_ -= static_cast<float>(n);
            Emit(n);
        }
        // A loop starts over through Play, with a new burst and both clocks at zero. Otherwise
        // only emission ends, and particles in flight live out their time.
        if (playClock_ >= duration) {
            if (loop)
                Play();
            else
                playing_ = false;
        }
    }
    for (auto& p : particles_) {
        GameObject* o = p.object.Get();
        if (!o || !p.alive) continue;
        p.age += dt;
        if (p.age >= lifetime) {
            Rest(p);
            continue;
        }
        p.velocity.y += gravity * dt;
        Vec3 at = o->localPosition();
        o->SetLocalPosition({at.x + p.velocity.x * dt, at.y + p.velocity.y * dt, at.z});
        // Age is below lifetime here, so lifetime is above zero and k stays under 1. With the
        // default values, age 0.3 of 0.6 gives k = 0.5, size 12 and half the alpha.
        const float k = p.age / lifetime;
        if (auto* sprite = o->GetComponent<SpriteRenderer>()) {
            const float size = startSize + (endSize - startSize) * k;
            sprite->size = {size, size};
            sprite->color = color.WithAlpha(color.a * (1 - k));
        }
    }
    // Forgets only entries whose object was destroyed; resting ones still have theirs and stay for
    // reuse.
    std::erase_if(particles_, [](const Particle& p) { return !p.object; });
}

}  // namespace Quorvane
