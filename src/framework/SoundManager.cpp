#include "framework/SoundManager.h"

#include <array>
#include <utility>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "framework/SoundRegistry.h"

namespace Quorvane {

namespace {

struct ListenerEntry {
    uint64_t id;
    SoundManager::Listener listener;
};

struct ListenerList {
    std::vector<ListenerEntry> entries;
    uint64_t nextId = 1;
};

ListenerList& listeners() {
    static ListenerList list;
    return list;
}

template <std::size_t N>
SoundPlayerBase::ClipList LoadClips(SoundRegistry::E_Kind kind_,
                                    const std::array<std::string_view, N>& names_) {
    SoundPlayerBase::ClipList clips;
    clips.reserve(N);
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
    ListenerList& list = listeners();
    const uint64_t id = list.nextId++;
    list.entries.push_back({id, std::move(listener_)});
    return id;
}

void SoundManager::RemoveListener(uint64_t nId_) {
    auto& entries = listeners().entries;
    std::erase_if(entries, [nId_](const ListenerEntry& e) { return e.id == nId_; });
}

void SoundManager::ClearListeners() {
    listeners().entries.clear();
}

void SoundManager::NotifyListeners(const SoundEvent& event_) {
    const auto& entries = listeners().entries;
    if (entries.empty()) return;
    // A listener may add or remove listeners; this request goes to those present when it was made.
    const std::vector<ListenerEntry> snapshot = entries;
    for (const ListenerEntry& entry : snapshot)
        if (entry.listener) entry.listener(event_);
}

}  // namespace Quorvane
