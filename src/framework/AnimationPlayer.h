#pragma once
// Plays an authored animation and tells the caller when it has finished: a named state of an
// Animator, a named clip of a ClipAnimation, or a particle emitter. Completion is polled once per
// frame from a routine. The forms that take a callback and return nothing start their routine on
// the routine host (the game's start-up object, once it has installed itself), so that the wait
// survives the caller's object being switched off; the forms that return a routine leave
// starting it to the caller.
//
//   AnimationPlayer::PlayStateMachine(animator, "popup_animator_show", [self] { ... });
//
// Main thread only. Nothing here can be cancelled; an animated object destroyed meanwhile ends
// its wait at the next check (the callback still runs).
#include <functional>
#include <string>
#include <utility>

#include "engine/Animator.h"
#include "engine/ClipAnimation.h"
#include "engine/ParticleSystem.h"
#include "engine/Routine.h"

namespace Quorvane {

class AnimationPlayer {
public:
    using Callback = std::function<void()>;
    // Starts a routine on the host and returns its handle.
    using RoutineHost = std::function<RoutineHandle(Routine)>;

    // The host of the callback forms' routines; without one they run on the engine's global
    // runner, which lives as long as the engine.
    static void SetRoutineHost(RoutineHost host_);
    static RoutineHandle StartOnHost(Routine routine_);

    // --- state machines
    // When the animator's object is visible in the scene tree: switch it on and start the state
    // from its beginning on the first layer that holds it. Otherwise nothing.
    static void PlayStateMachine(Animator* animator_, const std::string& strState_);
    static void PlayStateMachine(Animator* animator_, const std::string& strState_, Callback callback_);
    template <class T>
    static void PlayStateMachine(Animator* animator_, const std::string& strState_,
                                 std::function<void(T)> callback_, T value_) {
        PlayStateMachine(animator_, strState_, Bind(std::move(callback_), std::move(value_)));
    }
    // Switches the animator off, freezing it where it is.
    static void StopStateMachine(Animator* animator_);
    // Plays the state, waits a frame, then ends once the first layer's current state has a
    // normalised time above 1 or the animator's object is no longer visible.
    static Routine PlayStateMachineRoutine(Handle<Animator> animator_, std::string strState_);
    static Routine PlayStateMachineRoutine(Handle<Animator> animator_, std::string strState_, Callback callback_);
    template <class T>
    static Routine PlayStateMachineRoutine(Handle<Animator> animator_, std::string strState_,
                                           std::function<void(T)> callback_, T value_) {
        return PlayStateMachineRoutine(animator_, std::move(strState_),
                                       Bind(std::move(callback_), std::move(value_)));
    }
    // Seconds played of the first layer's current state (its clip's length × normalised time).
    static float GetAnimatorTime(const Animator* animator_);

    // --- clip animations
    static void PlayLegacy(ClipAnimation* animation_, const std::string& strClip_);
    static void PlayLegacy(ClipAnimation* animation_, const std::string& strClip_, Callback callback_);
    // Plays the clip; from the same frame on, ends once the clip has stopped (then the callback).
    static Routine PlayLegacyRoutine(Handle<ClipAnimation> animation_, std::string strClip_,
                                     Callback callback_ = nullptr);

    // --- particles
    // Activates the emitter's object (and plays it); from the same frame on, runs the callback
    // once no particle is alive.
    static Routine PlayParticleSystem(Handle<ParticleSystem> particles_, Callback callback_);

private:
    template <class T>
    static Callback Bind(std::function<void(T)> callback_, T value_) {
        if (!callback_) return nullptr;
        return [callback = std::move(callback_), value = std::move(value_)] { callback(value); };
    }
};

}  // namespace Quorvane
