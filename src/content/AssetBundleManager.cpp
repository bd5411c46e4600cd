#include "content/AssetBundleManager.h"

namespace Quorvane {

// No content server is configured by default: the tables stay the built-in ones.
void AssetBundleManager::Initialize() {}

}  // namespace Quorvane
