#pragma once
// The player's comfort settings: music and sound levels, reduced motion, the hint. They belong
// to the device, like the language ("localLang"), so they are kept in PlayerPrefs without the
// user prefix and a restart keeps them.
//
// Reduced motion takes away what only moves for the look (camera shakes, particles, long
// decorative tweens); gameplay timing never depends on it, so a game plays the same frames
// with it on or off. Main thread only.
#include <string_view>

namespace Quorvane {

class PlayerSettings {
public:
    PlayerSettings() = delete;

    static constexpr std::string_view MUSIC_VOLUME = "musicVolume";
    static constexpr std::string_view SOUND_VOLUME = "soundVolume";
    static constexpr std::string_view MUSIC_MUTED = "musicMuted";
    static constexpr std::string_view SOUND_MUTED = "soundMuted";
    static constexpr std::string_view REDUCED_MOTION = "reducedMotion";
    static constexpr std::string_view HINT = "hint";

    // Volumes are 0..1; a stored value outside that range reads clamped.
    static float MusicVolume();
    static float SoundVolume();
    static bool MusicMuted();
    static bool SoundMuted();
    static bool ReducedMotion();
    static bool HintEnabled();

    static void SetMusicVolume(float volume);
    static void SetSoundVolume(float volume);
    static void SetMusicMuted(bool muted);
    static void SetSoundMuted(bool muted);
    static void SetReducedMotion(bool on);
    static void SetHintEnabled(bool on);
};

}  // namespace Quorvane
