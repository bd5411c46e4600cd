#include "framework/EffectPlayer.h"

#include "engine/Time.h"
#include "framework/SoundManager.h"
#include "framework/SoundRegistry.h"
#include "framework/WaitCache.h"

namespace Quorvane {

bool EffectPlayer::mute() const {
    return effectMute;
}

void EffectPlayer::mute(bool bMute_) {
    if (audioSource) audioSource->SetMute(bMute_);
    effectMute = bMute_;
}

void EffectPlayer::QuorvanekAwake() {
    SoundPlayerBase::QuorvanekAwake();
    SetAudioSource(false, 1.0f);
    // The flag is shared: a player made while effects are muted starts muted too.
    audioSource->SetMute(effectMute);
    _strSoundPath = SoundManager::EFFECT_PATH;
    SetRegistry(SoundRegistry::kEffectNames);
    _dicLoop.clear();
}

void EffectPlayer::Play(const std::string& strName_) {
    SoundManager::NotifyListeners({SoundEvent::E_Kind::EFFECT, strName_});
    // Muted effects are not even looked up: an unknown name logs nothing then.
    if (effectMute || !audioSource) return;
    std::shared_ptr<AudioClip> clip = Get(strName_);
    if (!clip) return;
    const int64_t frame = Time::frameCount();
    if (clip == _nowAudioClip && frame == _nNowAudioClipFrame) return;
    _nowAudioClip = clip;
    _nNowAudioClipFrame = frame;
    audioSource->PlayOneShot(std::move(clip));
}

void EffectPlayer::PlayLook(const std::string& strName_) {
    if (effectMute || !audioSource) return;
    std::shared_ptr<AudioClip> clip = Get(strName_);
    if (!clip) return;
    const int64_t frame = Time::frameCount();
    if (clip == _lookAudioClip && frame == _nLookAudioClipFrame) return;
    _lookAudioClip = clip;
    _nLookAudioClipFrame = frame;
    audioSource->PlayOneShot(std::move(clip));
}

void EffectPlayer::PlayLoop(const std::string& strName_) {
    SoundManager::NotifyListeners({SoundEvent::E_Kind::LOOP, strName_});
    if (!audioSource) return;
    std::shared_ptr<AudioClip> clip = Get(strName_);
    // The mute flag is not consulted: a muted channel is silent anyway, and the repetition is
    // already running when the mute is lifted.
    if (!clip || IsLooping(strName_)) return;
    _dicLoop[strName_] = StartRoutine(LoopSound(std::move(clip)));
}

void EffectPlayer::StopLoop(const std::string& strName_) {
    SoundManager::NotifyListeners({SoundEvent::E_Kind::STOP_LOOP, strName_});
    const auto it = _dicLoop.find(strName_);
    if (it == _dicLoop.end()) return;
    it->second.Stop();
    _dicLoop.erase(it);
}

bool EffectPlayer::IsLooping(const std::string& strName_) const {
    // A repetition ended by deactivating the object is gone even though its name is still
    // registered; it must not block the next PlayLoop.
    const auto it = _dicLoop.find(strName_);
    return it != _dicLoop.end() && it->second.IsRunning();
}

Routine EffectPlayer::LoopSound(std::shared_ptr<AudioClip> clip_) {
    const float length = clip_->length;
    for (;;) {
        if (!audioSource) co_return;
        audioSource->PlayOneShot(clip_);
        co_await WaitCache::WaitSeconds(length);
    }
}

}  // namespace Quorvane
