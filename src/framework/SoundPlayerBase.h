#pragma once
// The common part of the sound players: one audio output channel on the sound manager's object,
// a clip list handed over by the manager, and a fixed registry from sound name to the position of
// its clip in that list.
//
// A bare SoundPlayerBase has no channel and plays nothing: the sound manager keeps one as a
// stand-in for a missing music player, so callers never have to test for null.
//
// Main thread only. Routines of a player run on the manager's object and end with it.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Quorvane {

class SoundPlayerBase : public Component {
public:
    using ClipList = std::vector<std::shared_ptr<AudioClip>>;

    // The player's own output channel; empty on the stand-in player.
    Handle<AudioSource> audioSource;

    virtual bool mute() const;
    virtual void mute(bool bMute_);
    // Set-up of the player, once when it is added to the manager's object. Subclasses call the
    // base first.
    virtual void QuorvanekAwake() {}
    // The stand-in plays nothing.
    virtual void Play(const std::string& strName_);
    // The stand-in only reports that it was asked.
    virtual void Stop();

    void SetAudioClipList(ClipList arrAudioClip_);
    // Opens the channel (once) with the loop flag and volume; it never plays on creation.
    void SetAudioSource(bool bLoop_, float nVol_);
    // The clip registered under the name, or nothing with an error logged.
    std::shared_ptr<AudioClip> Get(std::string_view strName_) const;

    const std::string& soundPath() const { return _strSoundPath; }

protected:
    void Awake() override { QuorvanekAwake(); }

    // Fills the registry: each name maps to its position in the list.
    void SetRegistry(std::span<const std::string_view> arrName_);

    std::string _strSoundPath;
    ClipList _arrAudioClip;
    std::shared_ptr<AudioClip> _nowAudioClip;
    std::map<std::string, int, std::less<>> _dicResource;
};

}  // namespace Quorvane
