#include "content/GameConfig.h"

#include "platform/Device.h"

namespace Quorvane {

std::string GameConfig::ContentServerURL() {
    return Device().isDevelopmentBuild ? DEV_CDN_SERVER_URL : REAL_CDN_SERVER_URL;
}

void GameConfig::OnComplete() {
    if (delegateLoadComplete) delegateLoadComplete();
}

}  // namespace Quorvane
