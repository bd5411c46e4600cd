#pragma once
// Owner of the content-pack loaders, made at start-up by the service start-up.
//
//   AssetBundleManager::Instance()->Initialize();        // loader made, tables read through it
//   AssetBundleManager::Instance()->UpdateContent(done); // only with a content server set
//
// Once initialised, the data tables read their documents through the JSON-data loader: from a
// downloaded pack when one holds them, else from the built-in "jsontable" folder.
#include <functional>
#include <memory>

#include "content/packs/AssetBundleLoaderJsonData.h"
#include "framework/Singleton.h"

namespace Quorvane {

class AssetBundleManager : public SingletonForSceneObject<AssetBundleManager> {
public:
    std::unique_ptr<AssetBundleLoaderJsonData> assetBundleLoaderJsonData;

    // Makes the JSON-data loader and initialises it (once; later calls do nothing).
    void Initialize();
    void UnloadAll();

    // With a content server set: checks the server's pack list, downloads what is missing and
    // then calls `onDone(true)`. When the server cannot be reached (or sends damaged packs) and
    // the player declines to retry, logs that the built-in tables are used and calls
    // `onDone(false)`. Without a content server: `onDone(false)` at once, quietly.
    void UpdateContent(std::function<void(bool)> onDone);
    // An update is running: the start-up waits for it before the tables are needed.
    bool isUpdating() const { return _bUpdating; }

    void Term() override;

private:
    bool _bUpdating = false;
};

}  // namespace Quorvane
