/*
 * Supplies the data tables with their JSON text and runs the start-up content update. Initialize
 * makes the loader and registers TableText as the text source, so later table reads pass through
 * the loader's packs. UpdateContent chains the version check into the download, and both outcomes
 * end in one finish step that clears the updating flag and reports which source is used. Term
 * undoes Initialize.
 */
#include "content/packs/AssetBundleManager.h"

#include <nlohmann/json.hpp>

#include "content/GameConfig.h"
#include "content/packs/TextAsset.h"
#include "framework/Debug.h"
#include "framework/TableManager.h"

namespace Quorvane {
namespace {

// Without a manager or loader the text comes straight from the built-in table folder; without an
// asset there is no text.
std::optional<std::string> TableText(const std::string& name) {
    AssetBundleManager* manager = AssetBundleManager::HasInstance() ? AssetBundleManager::Instance() : nullptr;
    AssetBundleLoaderJsonData* loader = manager ? manager->assetBundleLoaderJsonData.get() : nullptr;
    std::shared_ptr<TextAsset> asset =
        loader ? loader->GetAssetFromAssetBundle<TextAsset>(name, true, false)
               : TextAsset::FromResource(std::string(AssetBundleLoaderBase::JSON_TABLE_PACK) + "/" + name);
    if (!asset) return std::nullopt;
    // the table keeps its own copy of the text
    if (loader) loader->UnloadAsset(name);
    // A downloaded table that does not parse would stop the start-up: the built-in one stands in.
    if (loader && !nlohmann::json::accept(asset->text)) {
        std::shared_ptr<TextAsset> builtIn = loader->GetAssetFromAssetBundle<TextAsset>(
            AssetBundleLoaderBase::JSON_TABLE_PACK, name, true, false);
        // Equal texts mean there is nothing different to fall back to, so the text is returned as
        // it is.
        if (builtIn && builtIn->text != asset->text) {
            Debug::LogError("The downloaded table " + name + " is not valid JSON; the built-in table is used");
            return builtIn->text;
        }
    }
    return asset->text;
}

}  // namespace

void AssetBundleManager::Initialize() {
    if (assetBundleLoaderJsonData) return;
    assetBundleLoaderJsonData = std::make_unique<AssetBundleLoaderJsonData>();
    assetBundleLoaderJsonData->SetRoutineOwner(id());
    assetBundleLoaderJsonData->InitAssetBunleLoader();
    TableManager::SetTextAssetSource(&TableText);
}

void AssetBundleManager::UnloadAll() {
    if (assetBundleLoaderJsonData) assetBundleLoaderJsonData->UnloadAllAssetBundle(true);
}

void AssetBundleManager::UpdateContent(std::function<void(bool)> onDone) {
    Initialize();
    if (GameConfig::httpURL.empty()) {
        // Here the callback runs inside this call and the updating flag is never set.
        if (onDone) onDone(false);
        return;
    }
    AssetBundleLoaderJsonData* loader = assetBundleLoaderJsonData.get();
    _bUpdating = true;
    // The steps end frames later, when the manager may be gone: the handle then skips the flag,
    // but onDone still runs.
    Handle<AssetBundleManager> self(this);
    auto finish = [self, onDone](bool fromPacks) {
        if (AssetBundleManager* manager = self.Get()) manager->_bUpdating = false;
        if (onDone) onDone(fromPacks);
    };
    auto fallBack = [finish] {
        Debug::LogError("The content packs of " + GameConfig::httpURL +
                        " could not be brought up to date; the built-in tables are used");
        finish(false);
    };
    loader->CheckVersionAssetBundle(
        [loader, finish, fallBack] { loader->DownloadAssetBundle([finish] { finish(true); }, fallBack); },
        fallBack);
}

void AssetBundleManager::Term() {
    TableManager::SetTextAssetSource({});
    assetBundleLoaderJsonData.reset();
}

}  // namespace Quorvane
