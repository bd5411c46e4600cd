#pragma once
// The content-pack manager. Start-up initialises it before the data tables load, so that tables
// can come from downloaded packs; without packs the tables are the built-in ones.
#include "framework/Singleton.h"

namespace Quorvane {

class AssetBundleManager : public SingletonForSceneObject<AssetBundleManager> {
public:
    void Initialize();
};

}  // namespace Quorvane
