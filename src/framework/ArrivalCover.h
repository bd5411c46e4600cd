#pragma once
// A scene arrives from under the loading cover: the cover's picture lies over everything when the
// scene first shows and fades away over half a second. Look only: it has no button, so touches
// reach the scene beneath from its first frame, and nothing waits for it. It runs while its
// scene is active (a scene loaded with held-back activation starts fading when it shows) on
// real time, and removes itself at the end. Reduced motion: a short fade.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Quorvane {

class GameObject;

class ArrivalCover : public Component {
public:
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr float REDUCED_SECONDS = 0.15f;
    static constexpr const char* OBJECT_NAME = "ArrivalCover";

    // Puts the cover (`picture` at `size` design units, stretched over any screen) under
    // `parent` on `sortingLayer` / `order`.
    static ArrivalCover* Add(GameObject& parent, const std::string& picture, Vec2 size,
                             const std::string& sortingLayer, int order);

protected:
    void Update() override;

private:
    float seconds_ = 0;
    bool started_ = false;
};

}  // namespace Quorvane
