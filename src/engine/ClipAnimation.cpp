/*
 * Plays one named clip at a time on the target object, with current_ as the index of the running
 * clip or -1 for none. Play samples the start at once and Update moves on from the next frame,
 * until the clip ends, Stop is called or another Play takes over.
 */
#include "engine/ClipAnimation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Quorvane {

GameObject* ClipAnimation::targetObject() const {
    GameObject* object = target.Get();
    return object ? object : gameObject();
}

void ClipAnimation::AddClip(const std::string& name, AnimationClip clip) {
    for (Entry& entry : clips_)
        if (entry.name == name) {
            // The entry keeps its place, so current_ still points to it if it is playing.
            entry.clip = std::move(clip);
            return;
        }
    clips_.push_back({name, std::move(clip)});
}

bool ClipAnimation::HasClip(const std::string& name) const {
    for (const Entry& entry : clips_)
        if (entry.name == name) return true;
    return false;
}

bool ClipAnimation::Play(const std::string& name) {
    // Cleared first, so an unknown name leaves nothing playing.
    current_ = -1;
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) current_ = static_cast<int>(i);
    if (current_ < 0) return false;
    played_ = 0;
    startedFrame_ = Time::frameCount();
    const AnimationClip& clip = clips_[static_cast<std::size_t>(current_)].clip;
    if (GameObject* object = targetObject(); object && clip.sample) clip.sample(*object, 0);
    return true;
}

void ClipAnimation::Stop() {
    current_ = -1;
}

bool ClipAnimation::IsPlaying(const std::string& name) const {
    return current_ >= 0 && clips_[static_cast<std::size_t>(current_)].name == name;
}

void ClipAnimation::Update() {
    if (current_ < 0 || startedFrame_ == Time::frameCount()) return;
    const AnimationClip& clip = clips_[static_cast<std::size_t>(current_)].clip;
    played_ += Time::deltaTime();
    // Sampled before the end test, so the last pose is exact: a 1 second clip that reaches 1.02 is
    // sampled at 1 and then stops.
    if (GameObject* object = targetObject(); object && clip.sample) clip.sample(*object, clip.TimeAt(played_));
    // Through once it has passed its end; a looping clip plays until stopped.
    if (!clip.loop && played_ > clip.length + 1e-6) current_ = -1;
}

}  // namespace Quorvane
