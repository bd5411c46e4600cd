#pragma once
// Sound output through SDL2_mixer. Each AudioChannel plays its own clip on one mixer
// channel and its one-shots on whichever mixer channels are free, so one-shots overlap
// each other and the clip. Volume and mute apply to everything the channel is playing;
// a muted channel keeps playing, silently. A WAV clip is measured when it is loaded and decoded
// into the mixer's format the first time it plays (most of the music is never played in a run).
//
// Without a usable audio device (no sound card, CI) the game still runs: OpenAudioDevice
// then gives a silent device whose clips still know their length, so every wait that is
// timed by a clip lasts as long as it would with sound.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace Quorvane {

struct MixerSession;

// The system's audio device through SDL2_mixer, or the silent device when it cannot be
// opened (the reason is logged).
std::unique_ptr<AudioDevice> OpenAudioDevice();

// How long a WAV file plays, in seconds; -1 when it is no WAV file SDL reads.
float WavSeconds(const std::filesystem::path& file);

class SdlAudioDevice : public AudioDevice {
public:
    // nullptr, with the reason in `error`, when there is no usable audio device.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) override;
    std::unique_ptr<AudioChannel> CreateChannel() override;

    // --- for the channels
    // A free mixer channel (more are made when all are busy), or -1.
    int FreeMixerChannel();
    // Marks a new playback on a mixer channel and returns its number; a channel's playback
    // is its own only while this number is unchanged.
    uint64_t BeginPlayback(int mixerChannel);
    bool IsOwnPlayback(int mixerChannel, uint64_t playback) const;

private:
    explicit SdlAudioDevice(std::shared_ptr<MixerSession> session);
    std::shared_ptr<MixerSession> session_;
    std::vector<uint64_t> playbacks_;  // by mixer channel
    uint64_t nextPlayback_ = 1;
};

// Plays nothing; clip lengths come from the WAV files.
class SilentAudioDevice : public AudioDevice {
public:
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) override;
    std::unique_ptr<AudioChannel> CreateChannel() override;
};

}  // namespace Quorvane
