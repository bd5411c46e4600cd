#pragma once
// A small particle emitter: pictures thrown out from the object with a random direction
// and speed, shrinking and fading over their lifetime. Particles are children of the
// emitter's object, drawn with its sorting layer, and live on game time. Directions and
// speeds come from the cosmetic stream.
//
// A particle that has lived its time is switched off and kept for the next throw, so an
// emitter that is played again (a pooled effect) makes no new objects once it has thrown
// its largest burst. Put back in a pool and handed out again, it finds its particles anew.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Pool.h"

namespace Quorvane {

class ParticleSystem : public Component, public Poolable {
public:
    std::string picture;      // picture name of one particle
    int burstCount = 12;      // particles thrown at Play
    float ratePerSecond = 0;  // further particles per second while playing
    float duration = 0.5f;    // how long a Play emits (rate only)
    float lifetime = 0.6f;
    float speedMin = 60, speedMax = 160;  // design units per second
    float gravity = -120;                 // design units per second², y
    float startSize = 18, endSize = 6;
    Color color = Color::White();
    std::string sortingLayer = "Default";
    int orderInLayer = 0;
    bool loop = false;

    void Play();
    // Stops emitting; with clear, the particles in flight disappear too.
    void Stop(bool clear = true);
    bool isPlaying() const { return playing_; }
    // Particles in flight.
    std::size_t particleCount() const;
    // Particle objects made so far, in flight or resting.
    std::size_t particleObjectCount() const { return particles_.size(); }

    void OnSpawned() override;
    void OnDespawned() override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Particle {
        Handle<GameObject> object;
        Vec2 velocity;
        float age = 0;
        bool alive = false;
    };
    void Rest(Particle& p);
    void Emit(int count);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitClock_ = 0, playClock_ = 0;
};

}  // namespace Quorvane
