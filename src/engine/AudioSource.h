#pragma once
// A sound output on an object: one current clip (looping or not) and overlapping
// one-shots, with volume (clamped to 0..1) and mute. The gain (also 0..1) is a level set
// from outside, such as the player's own setting: the channel sounds at volume x gain, so
// a fade that moves the volume keeps working under any gain. Clips are loaded from the content
// folder by AudioClips and shared.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "platform/Audio.h"

namespace Quorvane {

class AudioSource : public Component {
public:
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    float gain() const { return gain_; }
    void SetGain(float gain);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    AudioChannel* channel();
    std::unique_ptr<AudioChannel> channel_;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false, mute_ = false;
    float volume_ = 1;
    float gain_ = 1;
};

class AudioClips {
public:
    // A clip under the content folder (e.g. "sound/effect/pt_sfx_common_button.wav"),
    // loaded once; nullptr with an error logged when it cannot be read.
    static std::shared_ptr<AudioClip> Load(const std::string& relativePath);
    static void ClearCache();
};

}  // namespace Quorvane
