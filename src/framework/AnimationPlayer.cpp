/*
 * Starts animations and particles, then polls them from coroutines until they end. The callback
 * forms wrap the raw pointer in a handle and pass a routine to StartOnHost, which picks the
 * installed host or the global runner. Each wait looks its handle up again after every frame,
 * because the target may be destroyed in between. Callbacks go through RunOnce, whatever ended the
 * wait.
 */
#include "framework/AnimationPlayer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Quorvane {
namespace {

// Installed by the game's start-up services, so each engine has its game's own.
struct InstalledHost {
    AnimationPlayer::RoutineHost host;
};
AnimationPlayer::RoutineHost& host() {
    return Engine::current().Part<InstalledHost>().host;
}

bool Visible(const Component* component) {
    return component && component->gameObject()->activeInHierarchy();
}

// Moves the callback out and clears the original before running it, so what it captured is
// released when this call returns and a second call finds nothing to run.
void RunOnce(AnimationPlayer::Callback& callback) {
    if (!callback) return;
    AnimationPlayer::Callback run = std::move(callback);
    callback = nullptr;
    run();
}

}  // namespace

void AnimationPlayer::SetRoutineHost(RoutineHost host_) {
    // Replaces the host for the current engine only; an empty function brings back the global
    // runner for later starts, while routines already started stay where they are.
    host() = std::move(host_);
}

RoutineHandle AnimationPlayer::StartOnHost(Routine routine_) {
    if (host()) return host()(std::move(routine_));
    return Routines::StartGlobal(std::move(routine_));
}

// --- state machines

void AnimationPlayer::PlayStateMachine(Animator* animator_, const std::string& strState_) {
    if (!Visible(animator_)) return;
    animator_->SetEnabled(true);
    animator_->Play(strState_);
}

void AnimationPlayer::PlayStateMachine(Animator* animator_, const std::string& strState_, Callback callback_) {
    StartOnHost(PlayStateMachineRoutine(Handle<Animator>(animator_), strState_, std::move(callback_)));
}

void AnimationPlayer::StopStateMachine(Animator* animator_) {
    if (animator_) animator_->SetEnabled(false);
}

Routine AnimationPlayer::PlayStateMachineRoutine(Handle<Animator> animator_, std::string strState_) {
    PlayStateMachine(animator_.Get(), strState_);
    // This frame passes even when the animator was null or invisible and nothing was played, so
    // the callback form never completes within the call that started it.
    co_await NextFrame();
    for (;;) {
        Animator* animator = animator_.Get();
        // Covers a destroyed animator as well as an inactive object, since Visible is false for
        // null.
        if (!Visible(animator)) co_return;
        // Whatever state is current now, not necessarily the one asked for.
        if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime > 1.0f) co_return;
        co_await NextFrame();
    }
}

Routine AnimationPlayer::PlayStateMachineRoutine(Handle<Animator> animator_, std::string strState_,
                                                 Callback callback_) {
    // The inner routine ends the same way for a finished state and a vanished animator, so the
    // callback cannot tell which happened.
    co_await PlayStateMachineRoutine(animator_, std::move(strState_));
    RunOnce(callback_);
}

float AnimationPlayer::GetAnimatorTime(const Animator* animator_) {
    if (!animator_) return 0;
    const Animator::StateInfo info = animator_->GetCurrentAnimatorStateInfo(0);
    // Not clamped to the length: a 0.3 s state at normalised time 0.5 gives 0.15, and at 1.5 gives
    // 0.45.
    return info.length * info.normalizedTime;
}

// --- clip animations

void AnimationPlayer::PlayLegacy(ClipAnimation* animation_, const std::string& strClip_) {
    if (animation_) animation_->Play(strClip_);
}

void AnimationPlayer::PlayLegacy(ClipAnimation* animation_, const std::string& strClip_, Callback callback_) {
    StartOnHost(PlayLegacyRoutine(Handle<ClipAnimation>(animation_), strClip_, std::move(callback_)));
}

Routine AnimationPlayer::PlayLegacyRoutine(Handle<ClipAnimation> animation_, std::string strClip_,
                                           Callback callback_) {
    PlayLegacy(animation_.Get(), strClip_);
    while (ClipAnimation* animation = animation_.Get()) {
        // Tested before the first wait, so a clip that did not start playing completes without a
        // frame passing.
        if (!animation->isPlaying()) break;
        co_await NextFrame();
    }
    RunOnce(callback_);
}

// --- particles

Routine AnimationPlayer::PlayParticleSystem(Handle<ParticleSystem> particles_, Callback callback_) {
    if (ParticleSystem* particles = particles_.Get()) {
        particles->gameObject()->SetActive(true);
        // An emitter that is already playing carries on instead of being started again.
        if (!particles->isPlaying()) particles->Play();
    }
    while (ParticleSystem* particles = particles_.Get()) {
        if (particles->particleCount() == 0) break;
        co_await NextFrame();
    }
    RunOnce(callback_);
}

}  // namespace Quorvane
