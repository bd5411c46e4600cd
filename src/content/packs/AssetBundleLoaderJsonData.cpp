/*
 * Checks the server's pack list against the device folder, then fetches what is missing and stores
 * it encrypted. The check routine fetches the index pack, marks each listed pack as stored or not,
 * and leaves three things for the download routine: the packs to fetch, their expected hashes and
 * the stale file names. So a check has to finish before a download has anything to work on.
 * Failures in either routine go through AskRetry, which remembers the failed step until the
 * player's answer arrives in RetryDownLoadAssetBundle. That method reruns the step with the
 * callbacks saved when it was started, or calls its fail callback.
 */
#include "content/packs/AssetBundleLoaderJsonData.h"

#include <mutex>
#include <set>

#include "content/GameConfig.h"
#include "content/net/HttpManager.h"
#include "content/net/NetworkActivity.h"

#include "content/packs/AssetBundleUtility.h"
#include "content/packs/PackArchive.h"
#include "content/packs/PackIndex.h"
#include "content/packs/PackManifest.h"
#include "platform/StoredFile.h"
#include "engine/Assert.h"
#include "engine/Engine.h"
#include "framework/Debug.h"
#include "platform/Backend.h"

namespace Quorvane {
namespace {

// The one process-wide dialog override, created on first use. It is returned by reference so that
// SetDialog can assign to it; an empty function means no override.
AssetBundleLoaderJsonData::Dialog& dialogSetting() {
    static AssetBundleLoaderJsonData::Dialog dialog;
    return dialog;
}

// Picks who asks: the override if one is set, else the engine's backend once the engine has
// started. With neither, the answer is no at once, so the callback runs inside this call and the
// failed step's fail callback can fire before AskRetry returns.
void ShowDialog(const std::string& message, std::function<void(bool)> answer) {
    if (dialogSetting()) {
        dialogSetting()(message, std::move(answer));
    } else if (Engine::IsStarted()) {
        Engine::backend().ShowMessageBox(AssetBundleLoaderJsonData::DIALOG_TITLE, message,
                                         AssetBundleLoaderJsonData::DIALOG_YES,
                                         AssetBundleLoaderJsonData::DIALOG_NO, std::move(answer));
    } else if (answer) {
        answer(false);
    }
}

// Fills the first {0} with a and then the first {1} with b. "{0} fail : {1}" with "Android" and
// "no reply in time" gives "Android fail : no reply in time". A pattern without {1} simply leaves
// b unused.
std::string Format(std::string pattern, const std::string& a, const std::string& b = {}) {
    if (auto at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, a);
    if (auto at = pattern.find("{1}"); at != std::string::npos) pattern.replace(at, 3, b);
    return pattern;
}

// One file of the server's pack folder fetched through the HTTP manager (HTTPS with verified
// certificates, plain HTTP only to this machine, send and receive failures retried, the reply's
// size capped), waited for by the loader's routines frame by frame. The manager's callbacks run
// on its worker threads and only fill in the shared result; a fetch whose routine has gone ends
// in the background within the manager's time-out.
class Fetch {
public:
    explicit Fetch(std::string url) : url_(std::move(url)), result_(std::make_shared<Result>()) {
        HttpCallbacks callbacks;
        // The callbacks hold the shared result, not this object, so a Fetch may be destroyed while
        // its request is still running: the late reply lands in a Result that the callback itself
        // keeps alive.
        callbacks.onComplete = [result = result_](HttpLoader*, const std::string& bytes) {
            result->Finish({}, bytes);
        };
        callbacks.onFail = [result = result_](HttpLoader*, const std::string& failure) {
            // the manager's time-out reports an empty text
            result->Finish(failure.empty() ? "no reply in time" : failure, {});
        };
        HttpManager::Instance().GetAsync(url_, 0, std::move(callbacks));
    }

    // Takes the lock, so a true answer also makes the worker's writes to error and bytes visible
    // to the caller. That is why the accessors below can hand out references without locking.
    bool isDone() const { return result_->IsDone(); }
    // Read these only once isDone().
    const std::string& error() const { return result_->error; }
    const std::string& bytes() const { return result_->bytes; }
    const std::string& url() const { return url_; }

private:
    struct Result {
        mutable std::mutex lock;
        bool done = false;
        std::string error, bytes;

        // Sets done last and under the same lock as the texts, so a waiting routine can't see done
        // with a half-written reply. An empty error is what marks success.
        void Finish(std::string failure, std::string body) {
            std::lock_guard<std::mutex> guard(lock);
            error = std::move(failure);
            bytes = std::move(body);
            done = true;
        }
        bool IsDone() const {
            std::lock_guard<std::mutex> guard(lock);
            return done;
        }
    };

    std::string url_;
    std::shared_ptr<Result> result_;
    NetworkActivity::Out out_;  // until the routine has the answer or has gone
};

// Bound to a raw pointer for Until, so the Fetch must outlive the wait. The routines keep it in a
// local unique_ptr across the co_await.
bool Done(const Fetch* fetch) { return fetch->isDone(); }

}  // namespace

void AssetBundleLoaderJsonData::SetDialog(Dialog dialog) {
    dialogSetting() = std::move(dialog);
}

// Every check calls this, and the flag makes repeats return at once. The URL and folders are
// therefore fixed by the first call; later changes to the GameConfig values are not picked up
// here.
void AssetBundleLoaderJsonData::InitAssetBunleLoader() {
    if (_bInit) return;
    _bInit = true;
    _eAssetBundleType = E_AssetBundleType::JSON_DATA;
    AssetBundleLoaderBase::InitAssetBunleLoader();
    _strBundleURL = AssetBundleUtility::GetURL(GameConfig::httpURL, GameConfig::DEV_VERSION,
                                               AssetBundleUtility::JSON_DATA, _strPlatform);
    _strLocalPath = AssetBundleUtility::GetJsonDataLocalPath();
    _strEditorLocalPath = AssetBundleUtility::GetEditorLocalPath(GameConfig::DEV_VERSION);
}

void AssetBundleLoaderJsonData::AskRetry(Step failed, const std::string& message) {
    // The question is asked once per failure: a second one would overwrite what the first retries.
    QUORVANE_ASSERT(failed != Step::NONE && _eFailedStep == Step::NONE,
                    "a step fails only while no retry question is waiting");
    // Recorded before the dialog is shown, because the answer may come back synchronously and
    // RetryDownLoadAssetBundle reads this field to know what to do.
    _eFailedStep = failed;
    // The callback can outlive the loader. The weak pointer expires together with _lifetime, and
    // it is tested before `this` is touched.
    std::weak_ptr<int> alive = _lifetime;
    ShowDialog(message, [this, alive](bool yes) {
        if (!alive.expired()) RetryDownLoadAssetBundle(yes);
    });
}

// Resets the failed step before acting on it. The rerun step may fail and call AskRetry again,
// whose assertion requires NONE. It also makes an answer without a pending question, or a second
// answer to the same one, do nothing.
void AssetBundleLoaderJsonData::RetryDownLoadAssetBundle(bool bRetry) {
    const Step failed = _eFailedStep;
    _eFailedStep = Step::NONE;
    if (failed == Step::NONE) return;
    if (!bRetry) {
        // Called through a copy, since the callback may itself start a new check or download and
        // so overwrite the member while it is running.
        Callback onFail = failed == Step::CHECK ? _onCheckFail : _onDownloadFail;
        if (onFail) onFail();
        return;
    }
    if (failed == Step::CHECK) RetryCheckVersion();
    else DownloadAssetBundle(_onDownloadComplete, _onDownloadFail);
}

// Passes the saved callbacks by value, so the assignments in CheckVersionAssetBundle work on
// copies and not on the members being replaced.
void AssetBundleLoaderJsonData::RetryCheckVersion() {
    CheckVersionAssetBundle(_onCheckComplete, _onCheckFail);
}

// Keeps copies of both callbacks for a later retry or refusal. The routine uses only its
// completion argument; a failure reaches the caller through _onCheckFail after a no.
void AssetBundleLoaderJsonData::CheckVersionAssetBundle(Callback onComplete, Callback onFail) {
    _onCheckComplete = onComplete;
    _onCheckFail = onFail;
    StartRoutine(CheckVersionRoutine(this, std::move(onComplete), std::move(onFail)));
}

void AssetBundleLoaderJsonData::DownloadAssetBundle(Callback onComplete, Callback onFail) {
    _onDownloadComplete = onComplete;
    _onDownloadFail = onFail;
    StartRoutine(DownloadRoutine(this, std::move(onComplete), std::move(onFail)));
}

// Reports success only after the encrypted write has succeeded, and the observer runs only then.
// On failure, error receives a text fit for the retry question, naming the file without its
// folder.
bool AssetBundleLoaderJsonData::StoreFile(const std::string& bytes, const std::filesystem::path& path,
                                          std::string& error) {
    if (!EncryptFile(bytes, path)) {
        error = "cannot store " + path.filename().string();
        return false;
    }
    if (_storedFileObserver) _storedFileObserver(path);
    return true;
}

Routine AssetBundleLoaderJsonData::CheckVersionRoutine(AssetBundleLoaderJsonData* self, Callback onComplete,
                                                       Callback) {
    self->InitAssetBunleLoader();
    // the platform's download cache is ready at once
    co_await NextFrame();
    // A retried check starts from nothing. Without this the order and download lists, which are
    // appended to below, would hold each pack twice.
    self->_listDownloadAssetBundleData.clear();
    self->_dicAssetBundleData.clear();
    self->_listAssetBundleOrder.clear();
    self->_dicIndexHash.clear();
    self->_setStaleFiles.clear();

    // The index pack is named after the platform inside the platform's own folder, so the platform
    // name appears twice at the end of the URL, as in ".../Android/Android".
    const std::string url = self->_strBundleURL + self->_strPlatform;
    auto download = std::make_unique<Fetch>(url);
    co_await Until(std::bind(Done, download.get()));
    if (!download->error().empty()) {
        Debug::LogError("www json manifest assetbundle fail - error : " + download->error() + ", url : " + url);
        self->AskRetry(Step::CHECK, Format("{0} fail : {1}", self->_strPlatform, download->error()));
        co_return;
    }
    // the index pack: a whole archive with a readable list, or nothing is touched
    std::string problem;
    // Stays empty if the archive does not open, the entry is missing or the list does not parse.
    // The three cases share one failure path below, with problem telling them apart in the log.
    std::optional<PackIndex> index;
    if (auto archive = PackArchive::Open(download->bytes(), problem)) {
        if (const std::string* entry = archive->Entry(PackIndex::ENTRY_NAME))
            index = PackIndex::Parse(*entry, problem);
        else
            problem = std::string("the index pack has no \"") + PackIndex::ENTRY_NAME + "\"";
    }
    download.reset();
    if (!index) {
        Debug::LogError("www manifest assetBundle is null - url : " + url, problem);
        self->AskRetry(Step::CHECK, "www version assetBundle is null");
        co_return;
    }

    const std::filesystem::path& folder = self->_strLocalPath;
    // Starts as all files listed in the folder and loses each name the index still uses; what
    // remains is stale. With a, a.manifest, b and b.manifest stored and only a in the index, b and
    // b.manifest remain.
    std::set<std::string> candidates;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
        for (auto& name : StoredFile::ListFiles(folder)) candidates.insert(std::move(name));
    } else {
        std::filesystem::create_directories(folder, ec);
        // Only logged: the check still completes, and with no stored files every pack is listed
        // for download.
        if (ec) Debug::LogError("Cannot create the content-pack folder " + folder.string() + ": " + ec.message());
    }

    for (const PackIndexEntry& entry : index->packs) {
        const std::string manifestName = entry.name + AssetBundleUtility::MANIFEST_EXTENSION;
        bool downloaded = false;
        // present only when both the pack and a manifest with the index's hash are stored
        if (StoredFile::IsRegularFile(folder / manifestName) && StoredFile::IsRegularFile(folder / entry.name)) {
            // Compares the hash written in the stored manifest, not one computed from the stored
            // pack. This relies on DownloadRoutine writing the manifest last. A manifest that
            // cannot be decrypted counts as missing, so the pack is fetched again.
            if (auto manifest = self->DecryptFile(folder / manifestName))
                downloaded = AssetBundleUtility::GetAssetBundleHash(*manifest) == entry.hash;
        }
        // A pack the index still names is kept until its new version replaces it whole.
        candidates.erase(entry.name);
        candidates.erase(manifestName);
        auto data = std::make_shared<AssetBundleData>(E_AssetBundleType::JSON_DATA, entry.name, downloaded, self);
        data->dependencyNames = entry.dependencies;
        self->_dicAssetBundleData[entry.name] = data;
        self->_listAssetBundleOrder.push_back(entry.name);
        self->_dicIndexHash[entry.name] = entry.hash;
        // The same object sits in the dictionary and in this list, so setting isDownloaded during
        // the download is seen through both.
        if (!downloaded) self->_listDownloadAssetBundleData.push_back(data);
    }

    self->_setStaleFiles = std::move(candidates);
    if (onComplete) onComplete();
}

// Fetches the listed packs one after another, each as pack, then manifest, then two writes. With
// an empty list it goes straight to building the name dictionary and the clean-up.
Routine AssetBundleLoaderJsonData::DownloadRoutine(AssetBundleLoaderJsonData* self, Callback onComplete,
                                                   Callback) {
    co_await NextFrame();
    // A copy, because the loop suspends while fetching and a check started meanwhile clears the
    // member list. The shared pointers keep the entries alive.
    const std::vector<std::shared_ptr<AssetBundleData>> packs = self->_listDownloadAssetBundleData;
    for (const std::shared_ptr<AssetBundleData>& data : packs) {
        if (data->isDownloaded) continue;  // stored by an earlier run that failed later on
        const std::string name = data->assetBundleName;
        const PackHash expected = self->_dicIndexHash[name];
        const std::filesystem::path folder = self->_strLocalPath;

        std::string url = self->_strBundleURL + name;
        auto download = std::make_unique<Fetch>(url);
        co_await Until(std::bind(Done, download.get()));
        if (!download->error().empty()) {
            Debug::LogError("www fail - error : " + download->error() + ", url : " + url);
            self->AskRetry(Step::DOWNLOAD, Format("{0} fail : {1}", name, download->error()));
            co_return;
        }
        std::string problem;
        // Opening is only a test here; the unpacked entries are dropped and the raw bytes are what
        // gets stored. The hash is taken over those same raw bytes, and only when the archive
        // opens, so problem keeps the more telling message.
        bool opens = PackArchive::Open(download->bytes(), problem).has_value();
        if (opens && PackHash::Of(download->bytes()) != expected) {
            opens = false;
            problem = "the pack's hash " + PackHash::Of(download->bytes()).ToString() +
                      " is not the index's " + expected.ToString();
        }
        if (!opens) {
            Debug::LogError("www assetBundle is null - url : " + url, problem);
            self->AskRetry(Step::DOWNLOAD, Format("www assetBundle is null\n{0}", name));
            co_return;
        }
        // The pack is stored only once its manifest has arrived too: until then the version stored
        // before, pack and manifest, stays whole.
        std::string pack = download->bytes();
        download.reset();

        url = self->_strBundleURL + name + AssetBundleUtility::MANIFEST_EXTENSION;
        download = std::make_unique<Fetch>(url);
        co_await Until(std::bind(Done, download.get()));
        std::string error = download->error();
        if (error.empty() && AssetBundleUtility::GetAssetBundleHash(download->bytes()) != expected)
            error = "the manifest does not carry the index's hash " + expected.ToString();
        if (!error.empty()) {
            Debug::LogError("wwwManifest fail - error : " + error + ", url : " + url);
            self->AskRetry(Step::DOWNLOAD, Format("{0}.manifest fail : {1}", name, error));
            co_return;
        }
        // The pack before its manifest: a manifest with the index's hash beside an older pack would
        // pass for a stored pack.
        if (!self->StoreFile(pack, folder / name, problem)) {
            self->AskRetry(Step::DOWNLOAD, Format("{0} fail : {1}", name, problem));
            co_return;
        }
        if (!self->StoreFile(download->bytes(), folder / (name + AssetBundleUtility::MANIFEST_EXTENSION), problem)) {
            self->AskRetry(Step::DOWNLOAD, Format("{0}.manifest fail : {1}", name, problem));
            co_return;
        }
        // Set only after both files are stored. If the third of three packs fails, a retry walks
        // the same list, skips the first two and fetches only the third.
        data->isDownloaded = true;
    }

    if (!self->SetAssetBundleNameDictionary()) {
        // Asks to repeat the check, not the download: every pack is already marked as downloaded,
        // so another download would skip them all. A new check reads the stored manifests again
        // and lists the unreadable ones.
        self->AskRetry(Step::CHECK, "Failed to Download Data");
        co_return;
    }
    self->_listDownloadAssetBundleData.clear();
    // Runs last, when each pack of the index is stored and its manifest has been read. A file that
    // cannot be deleted is logged and does not fail the update.
    for (const std::string& stale : self->_setStaleFiles) {
        std::string error;
        if (!StoredFile::Delete(self->_strLocalPath, stale, error)) Debug::LogError(error);
    }
    self->_setStaleFiles.clear();
    self->_bLoadComplete = true;
    if (onComplete) onComplete();
}

// Builds the asset-to-pack map from the stored manifests in index order, and returns at once if a
// map exists. One unreadable manifest discards the partial map, so that a later call does not take
// it for a complete one.
bool AssetBundleLoaderJsonData::SetAssetBundleNameDictionary() {
    if (_dicAssetBundleName) return true;
    _dicAssetBundleName.emplace();
    for (const std::string& name : _listAssetBundleOrder) {
        auto manifest = GetManifestStream(name);
        if (!manifest) {
            _dicAssetBundleName.reset();
            return false;
        }
        AddAssetBundleDictionary(*manifest, name);
    }
    return true;
}

void AssetBundleLoaderJsonData::AddAssetBundleDictionary(const std::string& strManifest_,
                                                         const std::string& strAssetBundleName_) {
    if (!_dicAssetBundleName) _dicAssetBundleName.emplace();
    for (const std::string& asset : AssetBundleManifestUtility::AssetNames(strManifest_, strAssetBundleName_)) {
        // The first pack to name an asset keeps it. If packs a and b, in that order, both list
        // "Items", the name leads to a and the clash is logged.
        if (_dicAssetBundleName->contains(asset)) {
            Debug::LogError("동일한 에셋이름을 사용하고 있습니다. [ AssetName: " + asset +
                            ", AssetBundleName: " + strAssetBundleName_);
            continue;
        }
        _dicAssetBundleName->emplace(asset, strAssetBundleName_);
    }
}

// Decrypts on each call and keeps nothing; an empty result means the stored manifest could not be
// read.
std::optional<std::string> AssetBundleLoaderJsonData::GetManifestStream(const std::string& name) const {
    return DecryptFile(_strLocalPath / (name + AssetBundleUtility::MANIFEST_EXTENSION));
}

}  // namespace Quorvane
