#pragma once
// The music player: one looping track at a time, started at once. Asking for the track that was
// started last changes nothing, so screens can ask for their music every time they open.
#include "framework/SoundPlayerBase.h"

namespace Quorvane {

class BGMPlayer : public SoundPlayerBase {
public:
    // Reading gives the channel's flag. Setting it silences the channel at once; clearing it
    // starts the last requested track again.
    using SoundPlayerBase::mute;
    void mute(bool bMute_) override;
    // Loop on, full volume, the music registry.
    void QuorvanekAwake() override;
    void Play(const std::string& strName_) override;
    void Stop() override;

    // Starts the clip on the channel; an empty clip is ignored.
    virtual void PlaySound(std::shared_ptr<AudioClip> clip_);
};

}  // namespace Quorvane
