#pragma once
// A clip: how long it runs, whether it loops, and what it does to an object at a time into it.
// Clips are content built in code (a sampling function), played by Animator (named states) and
// ClipAnimation (named clips).
#include <functional>
#include <string>

namespace Quorvane {

class GameObject;

struct AnimationClip {
    float length = 0;  // seconds
    bool loop = false;
    // Puts the target where the clip has it `seconds` into the clip (0 … length).
    std::function<void(GameObject& target, float seconds)> sample;

    // The time into the clip after `played` seconds: wrapped when looping, else held at the end.
    float TimeAt(double played) const;
};

}  // namespace Quorvane
