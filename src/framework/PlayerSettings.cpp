/*
 * Reads and writes the player's settings through PlayerPrefs, with one cached copy in front of the
 * reads. Getters go through Current(), which reloads all six values together when the store's
 * generation number differs from the one it last saw. Setters write to the store only and leave
 * the cached copy alone, so a new value reaches the getters through that number.
 */
#include "framework/PlayerSettings.h"

#include <algorithm>
#include <cstdint>

#include "engine/PlayerPrefs.h"

namespace Quorvane {

namespace {

// Clamped on reading too, since the store may hold a value no setter here wrote: 1.7 reads as 1,
// -0.2 as 0.
float StoredVolume(std::string_view key) { return std::clamp(PlayerPrefs::GetFloat(key, 1.0f), 0.0f, 1.0f); }
// Any nonzero integer counts as true, so a stored 2 reads like 1.
bool StoredFlag(std::string_view key, bool defaultValue) { return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) != 0; }

// Effects ask for reduced motion and the hint loop for the hint as often as every frame: the values
// are read from the store again only after it has changed.
struct Values {
    // The largest uint64_t, so the first call finds a mismatch and loads at generation 0, say.
    uint64_t generation = ~uint64_t{0};
    float music = 1, sound = 1;
    bool musicMuted = false, soundMuted = false, reducedMotion = false, hint = true;
};

const Values& Current() {
    static Values values;
    const uint64_t generation = PlayerPrefs::Generation();
    if (values.generation != generation) {
        values.music = StoredVolume(PlayerSettings::MUSIC_VOLUME);
        values.sound = StoredVolume(PlayerSettings::SOUND_VOLUME);
        values.musicMuted = StoredFlag(PlayerSettings::MUSIC_MUTED, false);
        values.soundMuted = StoredFlag(PlayerSettings::SOUND_MUTED, false);
        values.reducedMotion = StoredFlag(PlayerSettings::REDUCED_MOTION, false);
        values.hint = StoredFlag(PlayerSettings::HINT, true);
        // Without this the mismatch would persist and each getter call would read all six keys
        // again.
        values.generation = generation;
    }
    return values;
}

}  // namespace

// The level is reported even while muted; callers need MusicMuted() as well.
float PlayerSettings::MusicVolume() { return Current().music; }
float PlayerSettings::SoundVolume() { return Current().sound; }
bool PlayerSettings::MusicMuted() { return Current().musicMuted; }
bool PlayerSettings::SoundMuted() { return Current().soundMuted; }
bool PlayerSettings::ReducedMotion() { return Current().reducedMotion; }
bool PlayerSettings::HintEnabled() { return Current().hint; }

void PlayerSettings::SetMusicVolume(float volume) { PlayerPrefs::SetFloat(MUSIC_VOLUME, std::clamp(volume, 0.0f, 1.0f)); }
void PlayerSettings::SetSoundVolume(float volume) { PlayerPrefs::SetFloat(SOUND_VOLUME, std::clamp(volume, 0.0f, 1.0f)); }
// Muting leaves the stored volume untouched, so unmuting brings back the earlier level.
void PlayerSettings::SetMusicMuted(bool muted) { PlayerPrefs::SetInt(MUSIC_MUTED, muted ? 1 : 0); }
void PlayerSettings::SetSoundMuted(bool muted) { PlayerPrefs::SetInt(SOUND_MUTED, muted ? 1 : 0); }
void PlayerSettings::SetReducedMotion(bool on) { PlayerPrefs::SetInt(REDUCED_MOTION, on ? 1 : 0); }
void PlayerSettings::SetHintEnabled(bool on) { PlayerPrefs::SetInt(HINT, on ? 1 : 0); }

}  // namespace Quorvane
