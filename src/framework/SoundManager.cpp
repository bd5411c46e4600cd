/*
 * Builds the music and effect players on the manager's own object, hands them their clips and the
 * stored volume and mute, and passes sound requests on to listeners. Clip lists are loaded before
 * the players are made, because each player is given its list as it is created; settings come
 * last, when both players exist. The listener list belongs to the current engine and not to the
 * manager, so listeners can be added before a manager exists.
 */
#include "framework/SoundManager.h"

#include <array>
#include <utility>

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/ListenerList.h"
#include "framework/PlayerSettings.h"
#include "framework/SoundRegistry.h"

namespace Quorvane {

namespace {

// Each engine's game hears its own sounds.
struct SoundListeners {
    ListenerList<const SoundEvent&> list;
};
ListenerList<const SoundEvent&>& listeners() {
    return Engine::current().Part<SoundListeners>().list;
}

template <std::size_t N>
SoundPlayerBase::ClipList LoadClips(SoundRegistry::E_Kind kind_,
                                    const std::array<std::string_view, N>& names_) {
    SoundPlayerBase::ClipList clips;
    clips.reserve(N);
    // A clip that could not be read still takes its place in the list, so position i always
    // matches name i. Effect index 1, for example, is loaded from
    // "sound/effect/pt_sfx_common_button.wav".
    for (std::string_view name : names_)
        clips.push_back(AudioClips::Load("sound/" + SoundRegistry::ClipPath(kind_, name)));
    return clips;
}

}  // namespace

std::string_view SoundEvent::KindName(E_Kind kind_) {
    switch (kind_) {
        case E_Kind::EFFECT:
            return "effect";
        case E_Kind::MUSIC:
            return "music";
        case E_Kind::LOOP:
            return "loop";
        case E_Kind::STOP_MUSIC:
            return "stopMusic";
        case E_Kind::STOP_LOOP:
            return "stopLoop";
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when a new kind is left out above.
    return {};
}

SoundPlayerBase* SoundManager::bgm() const {
    if (_bgm) return _bgm.Get();
    return _dummy.Get();
}

EffectPlayer* SoundManager::effect() {
    if (!_effect) CreateEffect();
    return _effect.Get();
}

void SoundManager::QuorvaneAwake() {
    SingletonForSceneObject<SoundManager>::QuorvaneAwake();
    LoadClipLists();
    _dummy = gameObject()->AddComponent<SoundPlayerBase>();
    BGMPlayer* music = gameObject()->AddComponent<BGMPlayerFadeInOut>();
    music->SetAudioClipList(arrBGM);
    _bgm = music;
    CreateEffect();
    ApplySettings();
}

void SoundManager::ApplySettings() {
    if (BGMPlayer* music = _bgm.Get()) {
        if (music->audioSource) music->audioSource->SetGain(PlayerSettings::MusicVolume());
        // Mute is passed on only when it differs, so a mere volume change does not call mute on
        // the music player again.
        if (music->mute() != PlayerSettings::MusicMuted()) music->mute(PlayerSettings::MusicMuted());
    }
    // effect() creates a missing player, so unlike the music player it needs no null test.
    EffectPlayer* effects = effect();
    if (effects->audioSource) effects->audioSource->SetGain(PlayerSettings::SoundVolume());
    effects->mute(PlayerSettings::SoundMuted());
}

void SoundManager::CreateEffect() {
    EffectPlayer* effects = gameObject()->AddComponent<EffectPlayer>();
    effects->SetAudioClipList(arrEffect);
    _effect = effects;
}

void SoundManager::LoadClipLists() {
    arrBGM = LoadClips(SoundRegistry::E_Kind::BGM, SoundRegistry::kMusicNames);
    arrEffect = LoadClips(SoundRegistry::E_Kind::EFFECT, SoundRegistry::kEffectNames);
}

uint64_t SoundManager::AddListener(Listener listener_) {
    return listeners().Add(std::move(listener_));
}

void SoundManager::RemoveListener(uint64_t nId_) {
    listeners().Remove(nId_);
}

void SoundManager::ClearListeners() {
    listeners().Clear();
}

void SoundManager::NotifyListeners(const SoundEvent& event_) {
    listeners().Notify(event_);
}

}  // namespace Quorvane
