#pragma once
// An audio device that plays nothing and writes down the clips played, with the frame and
// game time: the latest kMaxLoggedSounds of them, so that a bot campaign playing level after
// level in one process keeps its memory. Clip lengths come from the files' WAV headers.
#include <memory>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "platform/Audio.h"

namespace Quorvane {

class RecordingAudioDevice : public AudioDevice {
public:
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) override;
    std::unique_ptr<AudioChannel> CreateChannel() override;
    static constexpr std::size_t kMaxLoggedSounds = 8192;
    std::vector<PlayedSound> log;
    void Record(PlayedSound sound);
};

// Seconds of sound in a PCM WAV file, or a negative number when it is not one.
float WavLengthSeconds(const std::filesystem::path& file);

}  // namespace Quorvane
