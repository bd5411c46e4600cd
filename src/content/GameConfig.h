#pragma once
// The game's build constants. The server addresses are deployment settings and have one home
// each, not here: the content server in PackSettings (the settings store, or --content-server),
// the game and level servers in NetworkManager::settings() (--level-server). Content packs are
// published with packtool and served by any static web server, so there is no upload address.
#include <string>

#include "content/Config.h"

namespace Quorvane {

class GameConfig : public Config<GameConfig> {
public:
    // Data version in the content-pack address and the project folder.
    static inline std::string DEV_VERSION = "1.0.0";
    static constexpr int BUNDLE_VERSION_CODE = 1;
    static constexpr float DESIRED_WIDTH = 1136.0f;
    static constexpr float DESIRED_HEIGHT = 640.0f;

    // The content-server base address the content-pack loader uses; set by QuorvaneDK from the
    // content-pack settings (PackSettings), empty when no content server is set.
    static inline std::string httpURL;
    // The engine's fixed time step, seconds.
    static constexpr float fixedDeltaTime = 0.2f;

    void OnComplete() override;
};

}  // namespace Quorvane
