/*
 * Keeps the state shared by the content-pack loaders: their running routines, the one cipher key
 * and the path from asset name through the index to a pack. The check and download steps are empty
 * here and are filled in by a derived loader, which leaves its packs and index in the protected
 * members that the lookups read. Stored files pass through EncryptFile and DecryptFile, which turn
 * a failure into a logged message and a false or missing result.
 */
#include "content/packs/AssetBundleLoaderBase.h"

#include "platform/StoredFile.h"
#include "framework/Debug.h"

namespace Quorvane {

RoutineHandle StartPackRoutine(AssetBundleLoaderBase* loader, Routine routine) {
    return loader->StartRoutine(std::move(routine));
}

AssetBundleLoaderBase::AssetBundleLoaderBase() = default;

AssetBundleLoaderBase::~AssetBundleLoaderBase() {
    // routines refer to the loader; none may outlive it
    for (const RoutineHandle& routine : _routines) routine.Stop();
}

RoutineHandle AssetBundleLoaderBase::StartRoutine(Routine routine) {
    // Finished handles are dropped at each start, so the list does not grow with the number of
    // routines ever run.
    std::erase_if(_routines, [](const RoutineHandle& r) { return !r.IsRunning(); });
    RoutineHandle handle = _routineOwner.IsNull() ? Routines::StartGlobal(std::move(routine))
                                                  : Routines::StartOwned(std::move(routine), _routineOwner);
    if (handle.IsRunning()) _routines.push_back(handle);
    return handle;
}

void AssetBundleLoaderBase::InitAssetBunleLoader() {
    _bLoadComplete = false;
    _strPlatform = "Android";
}

void AssetBundleLoaderBase::CheckVersionAssetBundle(Callback, Callback) {}
void AssetBundleLoaderBase::DownloadAssetBundle(Callback, Callback) {}

PackCipher::Key& AssetBundleLoaderBase::key() {
    static PackCipher::Key k = [] {
        std::string error;
        // The result is dereferenced unchecked, so DEFAULT_DECRYPT_KEY has to be a text that
        // KeyFromText accepts.
        return *PackCipher::KeyFromText(DEFAULT_DECRYPT_KEY, error);
    }();
    return k;
}

bool AssetBundleLoaderBase::SetDecryptKey(const std::string& strKey_) {
    std::string error;
    auto derived = PackCipher::KeyFromText(strKey_, error);
    if (!derived) {
        Debug::LogError("The content-pack key text is refused: " + error);
        return false;
    }
    // Reached only with a derived key, so text and key change together or not at all. Files stored
    // under the old key then no longer decrypt, and the next version check lists their packs for
    // download.
    _strDecriptKey = strKey_;
    key() = *derived;
    return true;
}

bool AssetBundleLoaderBase::EncryptFile(const std::string& bytes_, const std::filesystem::path& strOutputFile_) const {
    std::string error;
    // An exception from the cipher or the write ends in the same logged false as a failed write.
    try {
        if (StoredFile::WriteAtomically(strOutputFile_, PackCipher::Encrypt(key(), bytes_), error)) return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    Debug::LogError("json에셋번들 암호화 진행중에 에러가 발생했습니다. :: " + error);
    return false;
}

std::optional<std::string> AssetBundleLoaderBase::DecryptFile(const std::filesystem::path& strInputFile_) const {
    std::string error;
    std::optional<std::string> plain;
    if (auto stored = StoredFile::Read(strInputFile_, error)) plain = PackCipher::Decrypt(key(), *stored, error);
    if (!plain)
        Debug::LogError("json에셋번들 복호화 진행중에 에러가 발생했습니다. strInputFile : " + strInputFile_.string() +
                        ", exception :  " + error);
    return plain;
}

AssetBundleData* AssetBundleLoaderBase::GetAssetBundleData(const std::string& name) const {
    auto it = _dicAssetBundleData.find(name);
    return it == _dicAssetBundleData.end() ? nullptr : it->second.get();
}

std::vector<std::string> AssetBundleLoaderBase::downloadList() const {
    std::vector<std::string> names;
    for (const auto& data : _listDownloadAssetBundleData) names.push_back(data->assetBundleName);
    return names;
}

bool AssetBundleLoaderBase::UnloadAsset(const std::string& strAssetName_) {
    if (!_dicAssetBundleName) return false;
    auto it = _dicAssetBundleName->find(strAssetName_);
    if (it == _dicAssetBundleName->end()) return false;
    AssetBundleData* data = GetAssetBundleData(it->second);
    return data && data->UnloadAsset(strAssetName_);
}

void AssetBundleLoaderBase::UnloadAllAssetBundle(bool bUnloadWithAuto) {
    if (!bUnloadWithAuto) return;
    for (auto& [name, data] : _dicAssetBundleData) data->Unload();
}

// An empty index still counts as built: the synchronous lookup by asset name then misses and falls
// back to the built-in tables.
void AssetBundleLoaderBase::SetAssetBundleNameDictionaryAtPC() {
    _dicAssetBundleName.emplace();
}

}  // namespace Quorvane
