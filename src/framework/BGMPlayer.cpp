/*
 * Turns a track name into a clip on one audio channel. Play announces the request to the sound
 * listeners, looks the clip up and hands it to the virtual PlaySound, which keeps it in
 * _nowAudioClip. Play compares new requests with that field and mute restarts from it, so Stop has
 * to clear it before the same track can be started again.
 */
#include "framework/BGMPlayer.h"

#include "framework/Debug.h"
#include "framework/SoundManager.h"
#include "framework/SoundRegistry.h"

namespace Quorvane {

void BGMPlayer::mute(bool bMute_) {
    if (!audioSource) return;
    // The flag must change before PlaySound runs, because PlaySound reads it and would otherwise
    // load the clip without starting it.
    audioSource->SetMute(bMute_);
    if (bMute_)
        audioSource->Stop();
    else
        PlaySound(_nowAudioClip);
}

void BGMPlayer::QuorvanekAwake() {
    SoundPlayerBase::QuorvanekAwake();
    SetAudioSource(true, 1.0f);
    _strSoundPath = SoundManager::BGM_PATH;
    SetRegistry(SoundRegistry::kMusicNames);
}

void BGMPlayer::Play(const std::string& strName_) {
    SoundManager::NotifyListeners({SoundEvent::E_Kind::MUSIC, strName_});
    if (strName_.empty()) {
        Debug::LogError("strKey_가 '" + strName_ + "'입니다.");
        return;
    }
    std::shared_ptr<AudioClip> clip = Get(strName_);
    if (clip == _nowAudioClip) return;
    PlaySound(std::move(clip));
}

void BGMPlayer::Stop() {
    SoundManager::NotifyListeners({SoundEvent::E_Kind::STOP_MUSIC, {}});
    _nowAudioClip.reset();
    if (audioSource) audioSource->Stop();
}

void BGMPlayer::PlaySound(std::shared_ptr<AudioClip> clip_) {
    if (!clip_ || !audioSource) return;
    // Remembered even while muted, so that clearing the mute brings this track back.
    _nowAudioClip = clip_;
    audioSource->Stop();
    audioSource->SetClip(std::move(clip_));
    if (!audioSource->mute()) audioSource->Play();
}

}  // namespace Quorvane
