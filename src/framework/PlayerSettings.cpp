#include "framework/PlayerSettings.h"

#include <algorithm>

#include "engine/PlayerPrefs.h"

namespace Quorvane {

namespace {

float StoredVolume(std::string_view key) { return std::clamp(PlayerPrefs::GetFloat(key, 1.0f), 0.0f, 1.0f); }
bool StoredFlag(std::string_view key, bool defaultValue) { return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) != 0; }

}  // namespace

float PlayerSettings::MusicVolume() { return StoredVolume(MUSIC_VOLUME); }
float PlayerSettings::SoundVolume() { return StoredVolume(SOUND_VOLUME); }
bool PlayerSettings::MusicMuted() { return StoredFlag(MUSIC_MUTED, false); }
bool PlayerSettings::SoundMuted() { return StoredFlag(SOUND_MUTED, false); }
bool PlayerSettings::ReducedMotion() { return StoredFlag(REDUCED_MOTION, false); }
bool PlayerSettings::HintEnabled() { return StoredFlag(HINT, true); }

void PlayerSettings::SetMusicVolume(float volume) { PlayerPrefs::SetFloat(MUSIC_VOLUME, std::clamp(volume, 0.0f, 1.0f)); }
void PlayerSettings::SetSoundVolume(float volume) { PlayerPrefs::SetFloat(SOUND_VOLUME, std::clamp(volume, 0.0f, 1.0f)); }
void PlayerSettings::SetMusicMuted(bool muted) { PlayerPrefs::SetInt(MUSIC_MUTED, muted ? 1 : 0); }
void PlayerSettings::SetSoundMuted(bool muted) { PlayerPrefs::SetInt(SOUND_MUTED, muted ? 1 : 0); }
void PlayerSettings::SetReducedMotion(bool on) { PlayerPrefs::SetInt(REDUCED_MOTION, on ? 1 : 0); }
void PlayerSettings::SetHintEnabled(bool on) { PlayerPrefs::SetInt(HINT, on ? 1 : 0); }

}  // namespace Quorvane
