#include "framework/BGMPlayerFadeInOut.h"

#include "framework/SoundManager.h"
#include "framework/WaitCache.h"

namespace Quorvane {

namespace {

// Ten float steps of 0.1 do not land exactly on 0 or 1; a fade ends on the step that comes
// within this much of its end instead of taking an eleventh, inaudible one.
constexpr float kVolumeSnap = 1e-4f;

float StepVolume(float volume_, float delta_) {
    const float next = volume_ + delta_;
    if (next <= kVolumeSnap) return 0.0f;
    if (next >= 1.0f - kVolumeSnap) return 1.0f;
    return next;
}

}  // namespace

void BGMPlayerFadeInOut::PlaySound(std::shared_ptr<AudioClip> clip_) {
    if (!audioSource) return;
    if (audioSource->mute()) {
        // Kept silently: the player may have the music off from the start, and lifting the
        // mute should bring back the screen's track.
        _nowAudioClip = std::move(clip_);
        return;
    }
    if (_bAudioClipFading) CancelFades();
    _nowAudioClip = clip_;
    if (audioSource->isPlaying()) {
        _clipNextBgm = std::move(clip_);
        StartRoutine(FadeOut());
    } else {
        _clipNextBgm.reset();
        audioSource->SetClip(std::move(clip_));
        StartRoutine(FadeIn());
    }
}

void BGMPlayerFadeInOut::Stop() {
    SoundManager::NotifyListeners({SoundEvent::E_Kind::STOP_MUSIC, {}});
    if (!audioSource) return;
    if (_bAudioClipFading) CancelFades();
    _nowAudioClip.reset();
    _clipNextBgm.reset();
    StartRoutine(FadeOut());
}

void BGMPlayerFadeInOut::mute(bool bMute_) {
    if (bMute_ && _bAudioClipFading) CancelFades();
    BGMPlayer::mute(bMute_);
}

void BGMPlayerFadeInOut::CancelFades() {
    StopAllRoutines();
    _bAudioClipFading = false;
}

// Both fades run on this player and end with it; the channel is checked after every wait in case
// it was taken off the object on its own.
Routine BGMPlayerFadeInOut::FadeIn() {
    _bAudioClipFading = true;
    audioSource->SetVolume(0.0f);
    audioSource->Play();
    while (audioSource->volume() < 1.0f) {
        audioSource->SetVolume(StepVolume(audioSource->volume(), _FADE_TICK_TIME));
        co_await WaitCache::WaitSeconds(_FADE_TICK_TIME);
        if (!audioSource) co_return;
    }
    audioSource->SetVolume(1.0f);
    _bAudioClipFading = false;
}

Routine BGMPlayerFadeInOut::FadeOut() {
    _bAudioClipFading = true;
    while (audioSource->volume() > 0.0f) {
        audioSource->SetVolume(StepVolume(audioSource->volume(), -_FADE_TICK_TIME));
        co_await WaitCache::WaitSeconds(_FADE_TICK_TIME);
        if (!audioSource) co_return;
    }
    audioSource->SetVolume(0.0f);
    audioSource->Stop();
    _bAudioClipFading = false;
    if (_clipNextBgm) {
        audioSource->SetClip(std::move(_clipNextBgm));
        _clipNextBgm.reset();
        StartRoutine(FadeIn());
    }
}

}  // namespace Quorvane
