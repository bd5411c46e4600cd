#pragma once
// An audio device that plays nothing and writes down every clip played, with the frame
// and game time. Clip lengths come from the files' WAV headers.
#include <memory>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "platform/Audio.h"

namespace Quorvane {

class RecordingAudioDevice : public AudioDevice {
public:
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) override;
    std::unique_ptr<AudioChannel> CreateChannel() override;
    std::vector<PlayedSound> log;
};

// Seconds of sound in a PCM WAV file, or a negative number when it is not one.
float WavLengthSeconds(const std::filesystem::path& file);

}  // namespace Quorvane
