#pragma once
// The music player the sound manager installs: a new track never cuts in. The playing track
// fades out in steps of 0.1 every 0.1 s of game time, and the new one fades in the same way
// from silence, about a second each way.
//
// A request during a fade cancels it; the fade-out then continues from the volume reached, and
// only the last requested track follows it.
#include "engine/Routine.h"
#include "framework/BGMPlayer.h"

namespace Quorvane {

class BGMPlayerFadeInOut : public BGMPlayer {
public:
    static constexpr float _FADE_TICK_TIME = 0.1f;

    // While muted only remembered: lifting the mute fades the last requested track in.
    void PlaySound(std::shared_ptr<AudioClip> clip_) override;
    // Fades the music out to silence and forgets the track.
    void Stop() override;
    // Silencing also ends a running fade, so nothing queued starts on the muted channel.
    void mute(bool bMute_) override;
    using BGMPlayer::mute;

    bool isFading() const { return _bAudioClipFading; }

private:
    void CancelFades();
    Routine FadeIn();
    Routine FadeOut();

    bool _bAudioClipFading = false;
    std::shared_ptr<AudioClip> _clipNextBgm;
};

}  // namespace Quorvane
