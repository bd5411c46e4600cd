#pragma once
// The game's build constants and deployment settings. The server and upload addresses ship as
// placeholders; a deployment (or the command line) sets its own before start-up.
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

    // --- settings: one placeholder address for the four servers (".invalid" never resolves)
    static constexpr const char* PLACEHOLDER_SERVER_URL = "https://quorvane.invalid";
    static inline std::string REAL_GAME_SERVER_URL = PLACEHOLDER_SERVER_URL;
    static inline std::string REAL_CDN_SERVER_URL = PLACEHOLDER_SERVER_URL;
    static inline std::string DEV_GAME_SERVER_URL = PLACEHOLDER_SERVER_URL;
    static inline std::string DEV_CDN_SERVER_URL = PLACEHOLDER_SERVER_URL;
    // Where content packs are published.
    static inline std::string FTP_PATH = "ftp.quorvane.invalid";
    static inline std::string FTP_DIRECTORY = "/AssetBundle";

    // The content server of this build: the development one in development builds.
    static std::string ContentServerURL();
    // The content-server base address the content-pack loader uses; set by QuorvaneDK from the
    // content-pack settings (PackSettings), empty when no content server is set.
    static inline std::string httpURL;
    // The engine's fixed time step, seconds.
    static constexpr float fixedDeltaTime = 0.2f;

    void OnComplete() override;
};

}  // namespace Quorvane
