#pragma once
// Named clips on one object, one playing at a time: Play starts a clip from its beginning, and a
// clip that does not loop stops by itself at its end (sampled there). isPlaying tells whether a
// clip is still running.
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Quorvane {

class ClipAnimation : public Component {
public:
    // What the clips move; the component's own object when empty.
    Handle<GameObject> target;

    void AddClip(const std::string& name, AnimationClip clip);
    bool HasClip(const std::string& name) const;
    // Starts the clip from its beginning; a name without a clip stops what was playing and plays
    // nothing. False then.
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return current_ >= 0; }
    bool IsPlaying(const std::string& name) const;

    GameObject* targetObject() const;

protected:
    void Update() override;

private:
    struct Entry {
        std::string name;
        AnimationClip clip;
    };
    std::vector<Entry> clips_;
    int current_ = -1;
    double played_ = 0;
    int64_t startedFrame_ = -1;
};

}  // namespace Quorvane
