#pragma once
// The board's sound effects, played by name through the sound manager. Headless tools and
// benchmarks that want no sound manager made switch it off.
#include <string>

namespace Quorvane {

class BoardSound {
public:
    static inline bool enabled = true;
    static void PlayEffect(const std::string& name);
    // A sound of the look only (see EffectPlayer::PlayLook): traces and replays do not hear it.
    static void PlayLook(const std::string& name);
};

}  // namespace Quorvane
