#pragma once
// An animation state machine: layers of named states, each playing a clip on the target object.
// Playing a state starts it from its beginning; every frame the current state of each layer
// advances by the frame's game time and samples its clip. The normalised time of a state is the
// played time over the clip's length: it passes 1 when the clip has played through once (a looping
// state keeps counting: 2 after two passes). Disabling the component freezes every layer where it
// is.
//
//   auto* animator = object->AddComponent<Animator>();
//   animator->AddState("open", clip);
//   animator->Play("open");
//   animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Quorvane {

class Animator : public Component {
public:
    struct StateInfo {
        std::string name;  // empty: the layer plays nothing
        float normalizedTime = 0;
        float length = 0;  // the clip's, seconds
    };

    // What the clips move; the animator's own object when empty.
    Handle<GameObject> target;
    float speed = 1;

    // Adds (or replaces) a state on a layer; layers are made as needed.
    void AddState(const std::string& name, AnimationClip clip, int layer = 0);
    bool HasState(const std::string& name) const;
    // The first layer that holds a state of that name, or -1.
    int LayerOf(const std::string& name) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // Starts the state from normalised time 0 on the first layer that holds it and samples its
    // start at once. False when no layer has it (nothing changes then).
    bool Play(const std::string& name);
    StateInfo GetCurrentAnimatorStateInfo(int layer) const;

    GameObject* targetObject() const;

protected:
    void Update() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
    };
    struct Layer {
        std::vector<State> states;
        int current = -1;
        double played = 0;
        int64_t startedFrame = -1;
    };
    void Sample(const Layer& layer) const;

    std::vector<Layer> layers_;
};

}  // namespace Quorvane
