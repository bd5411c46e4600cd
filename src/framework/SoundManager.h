#pragma once
// Every piece of music and every sound effect is played by name through the one sound manager:
//
//   SoundManager::Instance()->bgm()->Play("pt_bgm_lobby_normal");
//   SoundManager::Instance()->effect()->Play("pt_sfx_ingame_block_drop");
//
// It owns a music player that cross-fades between looping tracks (BGMPlayerFadeInOut) and an
// effect player for one-shots and repeating effects (EffectPlayer). The clip lists are loaded
// from the content folder in registry order when the manager is created; callers never hold clips.
//
// Listeners hear every request the game makes of the two players, in the order it makes them,
// whether or not a clip plays (muted, unknown name, track already playing). They are for traces
// and tests: process-wide, main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "framework/BGMPlayerFadeInOut.h"
#include "framework/EffectPlayer.h"
#include "framework/Singleton.h"
#include "framework/SoundPlayerBase.h"

namespace Quorvane {

// The names the framework's own widgets play. The message box's buttons play the game's common
// button click (a bare "button" has no clip, so a press would log an error and play nothing).
struct SoundName {
    static constexpr const char* button = "pt_sfx_common_button";
};

// One request made of the sound players.
struct SoundEvent {
    enum class E_Kind { EFFECT, MUSIC, LOOP, STOP_MUSIC, STOP_LOOP };
    E_Kind kind;
    std::string name;  // empty for STOP_MUSIC

    // "effect", "music", "loop", "stopMusic", "stopLoop".
    static std::string_view KindName(E_Kind kind_);
    bool operator==(const SoundEvent&) const = default;
};

class SoundManager : public SingletonForSceneObject<SoundManager> {
public:
    // Where the clips were authored; each player records its folder.
    static constexpr const char* BGM_PATH = "Assets/QuorvaneProject/WorkAssets/Resource/Sound/BGM";
    static constexpr const char* EFFECT_PATH = "Assets/QuorvaneProject/WorkAssets/Resource/Sound/Effect";

    using Listener = std::function<void(SoundEvent)>;

    // Position i holds the clip registered under music (effect) index i; an entry whose file
    // could not be read is empty.
    SoundPlayerBase::ClipList arrBGM;
    SoundPlayerBase::ClipList arrEffect;

    // The music player, or the silent stand-in when it is missing.
    SoundPlayerBase* bgm() const;
    // The effect player, created first when it is missing.
    EffectPlayer* effect();

    // Creates both players and gives them the player's settings.
    void QuorvaneAwake() override;
    void CreateEffect();
    // Sets both players to the stored music and sound levels and mutes (PlayerSettings), at
    // once; the settings popup calls it after every change.
    void ApplySettings();

    // Adds a listener; the id removes it again.
    static uint64_t AddListener(Listener listener_);
    static void RemoveListener(uint64_t nId_);
    static void ClearListeners();
    // Tells every listener, in the order they were added.
    static void NotifyListeners(const SoundEvent& event_);

private:
    void LoadClipLists();

    Handle<SoundPlayerBase> _dummy;
    Handle<BGMPlayer> _bgm;
    Handle<EffectPlayer> _effect;
};

}  // namespace Quorvane
