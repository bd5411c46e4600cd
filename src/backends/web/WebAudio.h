#pragma once
// Sound through the browser's Web Audio API. Clips are decoded by the page from the data; a music
// track the site ships compressed (sound/web-clips.json names the file that stands in for the WAV
// and its length) is decoded from that file. Whether a channel is playing is kept on the engine's
// clock, as the desktop's silent device does, so the game sees the same thing before the player's
// first touch lets the browser start its sound.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Audio.h"

namespace Quorvane {

class WebAudioDevice : public AudioDevice {
public:
    // `contentFolder` holds sound/web-clips.json when the site replaced some clips.
    explicit WebAudioDevice(const std::filesystem::path& contentFolder);

    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) override;
    std::unique_ptr<AudioChannel> CreateChannel() override;

private:
    struct Replacement {
        std::filesystem::path file;
        float seconds = 0;
    };
    std::filesystem::path contentFolder_;
    std::map<std::filesystem::path, Replacement> replacements_;  // by the WAV's path
};

}  // namespace Quorvane
