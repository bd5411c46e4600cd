#pragma once
// "Splash": the splash picture for three seconds while the social-login service starts; then the
// loader is loaded, made active, and the splash unloaded.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace Quorvane {

class Image;

class Splash : public Component {
public:
    static constexpr const char* sceneName = "Splash";
    static constexpr const char* ANDROID_SPASH_IMAGE = "android_splash";
    static constexpr const char* IPHONE_SPASH_IMAGE = "iphone_splash";
    static constexpr const char* IPAD_SPASH_IMAGE = "ipad_splash";
    static constexpr float SHOW_SECONDS = 3;

    Handle<Image> imageSplash;

    // The splash picture of the running device; every build here uses the Android one.
    static std::string GetSpriteByDevice();
    void SplashComplete();

protected:
    void Awake() override;
    void Start() override;
};

namespace SplashScene {
void Build(Scene& scene);
}

}  // namespace Quorvane
