/*
 * Finds a clip in two steps, from name to position and from position to clip, and opens the audio
 * channel on request. Without a channel, mute reads as false and setting it has no effect.
 */
#include "framework/SoundPlayerBase.h"

#include "engine/GameObject.h"
#include "framework/Debug.h"
#include "framework/Utility.h"

namespace Quorvane {

bool SoundPlayerBase::mute() const {
    return audioSource && audioSource->mute();
}

void SoundPlayerBase::mute(bool bMute_) {
    if (audioSource) audioSource->SetMute(bMute_);
}

void SoundPlayerBase::Play(const std::string&) {}

void SoundPlayerBase::Stop() {
    Debug::LogError("Stop()을 _dummy에서 호출했습니다.");
}

void SoundPlayerBase::SetAudioClipList(ClipList arrAudioClip_) {
    _arrAudioClip = std::move(arrAudioClip_);
}

void SoundPlayerBase::SetAudioSource(bool bLoop_, float nVol_) {
    // A later call keeps the same source and changes just its loop flag and volume.
    if (!audioSource) {
        AudioSource* source = gameObject()->AddComponent<AudioSource>();
        source->playOnAwake = false;
        audioSource = source;
    }
    audioSource->SetLoop(bLoop_);
    audioSource->SetVolume(nVol_);
}

std::shared_ptr<AudioClip> SoundPlayerBase::Get(std::string_view strName_) const {
    // Registry and clip list are set separately, so the position is checked against the list size:
    // position 3 with an empty list logs the error instead of reading past the end.
    const auto it = _dicResource.find(strName_);
    // A registered name whose clip could not be loaded is as missing as an unknown one.
    if (it != _dicResource.end() && it->second < static_cast<int>(_arrAudioClip.size()))
        if (const auto& clip = _arrAudioClip[static_cast<std::size_t>(it->second)]) return clip;
    Debug::LogError(Utility::UseStringBuilder("{0}에 해당하는 사운드가 없습니다", strName_));
    return nullptr;
}

void SoundPlayerBase::SetRegistry(std::span<const std::string_view> arrName_) {
    _dicResource.clear();
    // emplace keeps the first position of a repeated name: a, b, a gives a = 0 and b = 1.
    for (std::size_t i = 0; i < arrName_.size(); ++i)
        _dicResource.emplace(std::string(arrName_[i]), static_cast<int>(i));
}

}  // namespace Quorvane
