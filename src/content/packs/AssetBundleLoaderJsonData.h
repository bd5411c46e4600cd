#pragma once
// The loader of the JSON-data packs: checks the server's pack list against the device,
// downloads what is missing or changed, stores it encrypted and indexes the stored manifests.
//
//   loader.CheckVersionAssetBundle(
//       [&] { loader.DownloadAssetBundle([] { /* tables can come from the packs */ }); });
//
// Both steps are routines over several frames. Their completion runs only on success. A failure
// is logged and put to the player as a yes/no question: yes runs the failed step again (the
// check, or the download), no ends the run and calls the step's fail callback. Stored packs are
// never lost to a failed or damaged download: the device folder is only cleaned after a whole
// index has been read, each file is replaced whole, and a pack counts as present only when both
// its file and its manifest with the index's hash are stored.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "content/packs/AssetBundleLoaderBase.h"
#include "content/packs/PackHash.h"

namespace Quorvane {

class AssetBundleLoaderJsonData : public AssetBundleLoaderBase {
public:
    // Shows a two-button question and hands the answer (true: yes) to the callback. The default
    // asks the engine's backend: a native message box in the window; scripted answers headless.
    using Dialog = std::function<void(const std::string& message, std::function<void(bool)> answer)>;
    static void SetDialog(Dialog dialog);  // empty restores the default
    static constexpr const char* DIALOG_TITLE = "Quorvane";
    static constexpr const char* DIALOG_YES = "Retry";
    static constexpr const char* DIALOG_NO = "Cancel";

    void InitAssetBunleLoader() override;
    void CheckVersionAssetBundle(Callback onComplete, Callback onFail = {}) override;
    void RetryCheckVersion() override;
    void DownloadAssetBundle(Callback onComplete, Callback onFail = {}) override;
    void RetryDownLoadAssetBundle(bool bRetry) override;

    bool SetAssetBundleNameDictionary();
    void AddAssetBundleDictionary(const std::string& strManifest_, const std::string& strAssetBundleName_);
    std::optional<std::string> GetManifestStream(const std::string& strAssetBundleName_) const;

    // Tests only: runs after each file the download stores, with the file's path.
    void SetStoredFileObserver(std::function<void(const std::filesystem::path&)> observer) {
        _storedFileObserver = std::move(observer);
    }

private:
    enum class Step { NONE, CHECK, DOWNLOAD };

    static Routine CheckVersionRoutine(AssetBundleLoaderJsonData* self, Callback onComplete, Callback onFail);
    static Routine DownloadRoutine(AssetBundleLoaderJsonData* self, Callback onComplete, Callback onFail);
    // Logs nothing; shows the question and remembers what a yes retries.
    void AskRetry(Step failed, const std::string& message);
    bool StoreFile(const std::string& bytes, const std::filesystem::path& path, std::string& error);

    Step _eFailedStep = Step::NONE;
    Callback _onCheckComplete, _onCheckFail, _onDownloadComplete, _onDownloadFail;
    // the index's hash of each pack of the list
    std::map<std::string, PackHash> _dicIndexHash;
    // Stored files the index no longer names: deleted once every pack it names is stored whole,
    // so a failed update never leaves the device with less than it had.
    std::set<std::string> _setStaleFiles;
    std::function<void(const std::filesystem::path&)> _storedFileObserver;
    // an answer that arrives after the loader has gone is dropped
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Quorvane
