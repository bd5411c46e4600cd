#pragma once
// What the game needs of the sound hardware: clips loaded from files and output channels
// that play one clip (looping or not) plus overlapping one-shots.
#include <filesystem>
#include <memory>
#include <string>

namespace Quorvane {

struct AudioClip {
    std::string name;
    float length = 0;              // seconds
    std::shared_ptr<void> native;  // backend data
};

class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    virtual void SetClip(std::shared_ptr<AudioClip> clip) = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual void SetVolume(float volume) = 0;  // already clamped to 0..1
    virtual void SetMute(bool mute) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // nullptr (and an error logged by the caller) when the file cannot be read.
    virtual std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file,
                                                const std::string& name) = 0;
    virtual std::unique_ptr<AudioChannel> CreateChannel() = 0;
};

}  // namespace Quorvane
