#pragma once
// A small particle emitter: pictures thrown out from the object with a random direction
// and speed, shrinking and fading over their lifetime. Particles are children of the
// emitter's object, drawn with its sorting layer, and live on game time.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Quorvane {

class ParticleSystem : public Component {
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
    std::size_t particleCount() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Particle {
        Handle<GameObject> object;
        Vec2 velocity;
        float age = 0;
    };
    void Emit(int count);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitClock_ = 0, playClock_ = 0;
};

}  // namespace Quorvane
