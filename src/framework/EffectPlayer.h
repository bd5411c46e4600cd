#pragma once
// The effect player: short effects played one-shot, so that they overlap on the one channel,
// and named effects that repeat until stopped.
//
// Effects fire from many chips at once; the same effect asked for again within one frame
// sounds only once, so a burst of twenty chips does not play twenty copies on top of each other.
#include <map>
#include <string>

#include "engine/Routine.h"
#include "framework/SoundPlayerBase.h"

namespace Quorvane {

class EffectPlayer : public SoundPlayerBase {
public:
    // Shared by every effect player; cleared at every start of the program.
    static inline bool effectMute = false;

    // Reading gives effectMute; writing sets it and the channel's flag.
    bool mute() const override;
    void mute(bool bMute_) override;
    // Loop off, full volume, the effect registry.
    void QuorvanekAwake() override;
    // Plays the effect once, unless effects are muted.
    void Play(const std::string& strName_) override;
    // A sound of the look (a burst, a praise word, a popup's swish): played like Play, but not
    // reported to the sound listeners, which record what the game decided (traces, replays) and
    // must read the same whatever the look does. The same sound asked for twice in one frame
    // sounds once.
    void PlayLook(const std::string& strName_);
    // Repeats the effect, one clip length apart, until StopLoop. A name already repeating
    // is left as it is.
    void PlayLoop(const std::string& strName_);
    // Ends the repetition; the copy that is sounding plays to its end.
    void StopLoop(const std::string& strName_);

    bool IsLooping(const std::string& strName_) const;

private:
    Routine LoopSound(std::shared_ptr<AudioClip> clip_);

    // The frame on which _nowAudioClip started. Comparing frames rather than clearing the clip
    // from a routine one frame later keeps a request early in the next frame (before the
    // routines have run) from being taken for a repeat.
    int64_t _nNowAudioClipFrame = -1;
    std::shared_ptr<AudioClip> _lookAudioClip;
    int64_t _nLookAudioClipFrame = -1;
    std::map<std::string, RoutineHandle, std::less<>> _dicLoop;
};

}  // namespace Quorvane
