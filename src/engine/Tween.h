#pragma once
// Tweens: a property of an object moving towards a value over time, with easing, delay,
// loops and callbacks. Tweens run on game time (unless set unscaled) in the tween phase
// of the frame, take their start value when they begin (after the delay), and die
// quietly with their target object.
//
//   Tweens::Move(chip, to, 0.2f).SetEase(Ease::OutBack).OnComplete([] { ... });
#include <cstdint>
#include <functional>

#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Quorvane {

class GameObject;

enum class LoopType : uint8_t { Restart, Yoyo };

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(uint32_t index, uint32_t generation, uint32_t engine)
        : index_(index), generation_(generation), engine_(engine) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(Ease ease, float overshoot, float period = 0);
    TweenHandle& SetDelay(float seconds);
    // loops: total number of plays; -1 plays forever.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);

    bool IsActive() const;
    // Stops the tween; with complete, it first jumps to its end value and completes.
    void Kill(bool complete = false) const;

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    uint32_t engine_ = 0;  // the serial of the engine that runs it
};

namespace Tweens {

TweenHandle Move(GameObject* target, Vec3 to, float duration);  // world position
TweenHandle MoveX(GameObject* target, float to, float duration);
TweenHandle MoveY(GameObject* target, float to, float duration);
TweenHandle LocalMove(GameObject* target, Vec3 to, float duration);
TweenHandle LocalMoveX(GameObject* target, float to, float duration);
TweenHandle LocalMoveY(GameObject* target, float to, float duration);
TweenHandle Scale(GameObject* target, Vec3 to, float duration);
TweenHandle Scale(GameObject* target, float uniform, float duration);
TweenHandle RotateZ(GameObject* target, float toDegrees, float duration);  // about the screen axis
TweenHandle RotateY(GameObject* target, float toDegrees, float duration);  // about the local vertical axis
// Colour and opacity of the object's first Colorable component (sprite, image, text, group).
TweenHandle ColorTo(GameObject* target, Color to, float duration);
TweenHandle Fade(GameObject* target, float alpha, float duration);
// A plain number handed to `setter` on every step. With a target, dies with it.
TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter,
                  GameObject* target = nullptr);
// Shakes the local position around where it was and returns it there at the end.
// vibrato: direction changes per second; randomness: 0..180 degrees of spread.
TweenHandle ShakePosition(GameObject* target, float duration, float strength, int vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true);
// The same with a strength per axis: (30, 0, 0) shakes along x only, the way a refused button
// shakes its head.
TweenHandle ShakePosition(GameObject* target, float duration, Vec3 strength, int vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true);

// Kills every tween of the object.
int Kill(GameObject* target, bool complete = false);
std::size_t ActiveCount();

void Step();      // engine: the tween phase
void Shutdown();  // engine: forgets every tween without callbacks

}  // namespace Tweens
}  // namespace Quorvane
