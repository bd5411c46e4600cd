/*
 * Advances the current state of each layer by game time and samples its clip on the target object.
 * Play finds the state, resets its layer's time and samples at once; Update then adds the scaled
 * frame time and samples again, both through Sample. AnimationClip::TimeAt, also defined here,
 * turns the played time into a time inside the clip, while the played time itself keeps growing so
 * that passes can be counted.
 */
#include "engine/Animator.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Quorvane {

float AnimationClip::TimeAt(double played) const {
    if (length <= 0) return 0;
    // A 2 second clip played for 5 seconds is at 1; at exactly 4 it is back at 0, so a loop shows
    // its start there and not its end.
    if (loop) return static_cast<float>(std::fmod(played, static_cast<double>(length)));
    return played >= length ? length : static_cast<float>(played);
}

GameObject* Animator::targetObject() const {
    GameObject* object = target.Get();
    return object ? object : gameObject();
}

void Animator::AddState(const std::string& name, AnimationClip clip, int layer) {
    if (layer < 0) return;
    // Adding to layer 2 of an empty animator also makes layers 0 and 1, which hold no states and
    // play nothing.
    if (static_cast<int>(layers_.size()) <= layer) layers_.resize(static_cast<std::size_t>(layer) + 1);
    for (State& state : layers_[static_cast<std::size_t>(layer)].states)
        if (state.name == name) {
            // Replacing in place keeps the index in Layer::current valid; a state that is playing
            // carries on with the new clip at its old played time.
            state.clip = std::move(clip);
            return;
        }
    layers_[static_cast<std::size_t>(layer)].states.push_back({name, std::move(clip)});
}

int Animator::LayerOf(const std::string& name) const {
    for (std::size_t l = 0; l < layers_.size(); ++l)
        for (const State& state : layers_[l].states)
            if (state.name == name) return static_cast<int>(l);
    return -1;
}

bool Animator::HasState(const std::string& name) const {
    return LayerOf(name) >= 0;
}

bool Animator::Play(const std::string& name) {
    const int l = LayerOf(name);
    if (l < 0) return false;
    Layer& layer = layers_[static_cast<std::size_t>(l)];
    for (std::size_t s = 0; s < layer.states.size(); ++s)
        if (layer.states[s].name == name) layer.current = static_cast<int>(s);
    layer.played = 0;
    // The frame it starts on does not count towards its time, whenever in the frame that is.
    layer.startedFrame = Time::frameCount();
    Sample(layer);
    return true;
}

Animator::StateInfo Animator::GetCurrentAnimatorStateInfo(int l) const {
    if (l < 0 || l >= layerCount()) return {};
    const Layer& layer = layers_[static_cast<std::size_t>(l)];
    if (layer.current < 0) return {};
    const State& state = layer.states[static_cast<std::size_t>(layer.current)];
    const float length = state.clip.length;
    // Avoids dividing by zero: a clip without length reads 0 when just started and 2, well past
    // its end, once time has been added.
    if (length <= 0) return {state.name, layer.played > 0 ? 2.0f : 0.0f, 0};
    double normalized = layer.played / length;
    // Whole passes land exactly on a whole number, whatever the rounding of the frame times.
    if (const double whole = std::round(normalized); std::abs(normalized - whole) < 1e-5) normalized = whole;
    return {state.name, static_cast<float>(normalized), length};
}

void Animator::Update() {
    // The one speed applies to all layers; at 0 they hold their time but are still sampled.
    const double step = static_cast<double>(Time::deltaTime()) * speed;
    for (Layer& layer : layers_) {
        if (layer.current < 0 || layer.startedFrame == Time::frameCount()) continue;
        layer.played += step;
        Sample(layer);
    }
}

// Needs a layer with a current state; Play and Update both make sure of it before calling.
void Animator::Sample(const Layer& layer) const {
    const State& state = layer.states[static_cast<std::size_t>(layer.current)];
    GameObject* object = targetObject();
    if (object && state.clip.sample) state.clip.sample(*object, state.clip.TimeAt(layer.played));
}

}  // namespace Quorvane
