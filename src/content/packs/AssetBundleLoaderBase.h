#pragma once
// The base of the content-pack loaders: the packs of the server's list (AssetBundleData), the
// asset index (asset name -> pack name) built from the stored manifests, the cipher of the
// stored files and asset lookup on top of that.
//
// Lookups by asset name:
//   GetAssetFromAssetBundle<TextAsset>("config", true, false)
// gives the text asset from the downloaded pack that the index names for it, and otherwise the
// built-in text "jsontable/config"; the data tables and configuration objects read through it.
//
// The key text of the cipher is a setting shared by every loader (SetDecryptKey). The loader's
// routines run on the routine owner's object (the manager's), and end with the loader.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/packs/AssetBundleData.h"
#include "content/packs/PackCipher.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Quorvane {

class AssetBundleLoaderBase {
public:
    using Callback = std::function<void()>;
    // The built-in folder of the data tables, which stands in for a pack of that name.
    static constexpr const char* JSON_TABLE_PACK = "jsontable";
    static constexpr const char* DEFAULT_DECRYPT_KEY = "Quorvane";

    AssetBundleLoaderBase();
    virtual ~AssetBundleLoaderBase();
    AssetBundleLoaderBase(const AssetBundleLoaderBase&) = delete;
    AssetBundleLoaderBase& operator=(const AssetBundleLoaderBase&) = delete;

    // --- the loader's steps (see AssetBundleLoaderJsonData). `onFail` runs when a step failed and
    // the player declined to retry it.
    virtual void InitAssetBunleLoader();
    virtual void CheckVersionAssetBundle(Callback onComplete, Callback onFail = {});
    virtual void RetryCheckVersion() {}
    virtual void DownloadAssetBundle(Callback onComplete, Callback onFail = {});
    virtual void RetryDownLoadAssetBundle(bool) {}

    // --- the cipher of stored files
    // Sets the shared key text; a text that does not give 16 bytes is refused (logged, false)
    // and the key in force stays.
    static bool SetDecryptKey(const std::string& strKey_);
    static const std::string& decryptKey() { return _strDecriptKey; }
    // Writes the bytes encrypted, whole or not at all; false (logged) on failure.
    bool EncryptFile(const std::string& bytes_, const std::filesystem::path& strOutputFile_) const;
    // The decrypted file; none (logged) when it is missing, damaged or stored with another key.
    std::optional<std::string> DecryptFile(const std::filesystem::path& strInputFile_) const;

    // --- packs and assets
    AssetBundleData* GetAssetBundleData(const std::string& strAssetBundleName_) const;
    template <class T>
    std::shared_ptr<T> GetAssetFromAssetBundle(const std::string& strAssetName_, bool bAutoLoad_,
                                               bool bLoadWithDependencies_);
    // The built-in resource "<pack>/<asset>".
    template <class T>
    std::shared_ptr<T> GetAssetFromAssetBundle(const std::string& strAssetBundleName_,
                                               const std::string& strAssetName_, bool bAutoLoad_,
                                               bool bLoadWithDependencies_);
    template <class T>
    void GetAssetFromAssetBundleAsync(const std::string& strAssetName_, bool bLoadWithDependencies_,
                                      AssetBundleData::DelegateAssetLoadComplete<T> onLoaded_,
                                      AssetBundleData::DelegateAssetBundleLoadFail onFail_);
    template <class T>
    void GetAssetFromAssetBundleAsync(const std::string& strAssetBundleName_, const std::string& strAssetName_,
                                      bool bLoadWithDependencies_,
                                      AssetBundleData::DelegateAssetLoadComplete<T> onLoaded_);
    bool UnloadAsset(const std::string& strAssetName_);
    void UnloadAllAssetBundle(bool bUnloadWithAuto);
    void SetAssetBundleNameDictionaryAtPC();

    bool isLoadComplete() const { return _bLoadComplete; }
    bool isInit() const { return _bInit; }
    const std::string& bundleURL() const { return _strBundleURL; }
    const std::string& platform() const { return _strPlatform; }
    const std::filesystem::path& localPath() const { return _strLocalPath; }
    // Pack names in the server's order.
    const std::vector<std::string>& assetBundleOrder() const { return _listAssetBundleOrder; }
    std::vector<std::string> downloadList() const;
    // The asset index, or none before it is built.
    const std::optional<std::map<std::string, std::string>>& assetBundleNameIndex() const {
        return _dicAssetBundleName;
    }

    // Routines of the loader run on this object (none: on no object) and stop with the loader.
    void SetRoutineOwner(ObjectId owner) { _routineOwner = owner; }
    RoutineHandle StartRoutine(Routine routine);

protected:
    bool _bInit = false;
    std::string _strBundleURL;
    std::string _strPlatform;
    std::filesystem::path _strLocalPath;
    std::string _strEditorLocalPath;
    E_AssetBundleType _eAssetBundleType = E_AssetBundleType::JSON_DATA;
    std::map<std::string, std::shared_ptr<AssetBundleData>> _dicAssetBundleData;
    std::vector<std::string> _listAssetBundleOrder;
    std::vector<std::shared_ptr<AssetBundleData>> _listDownloadAssetBundleData;
    std::optional<std::map<std::string, std::string>> _dicAssetBundleName;
    static inline std::string _strDecriptKey = DEFAULT_DECRYPT_KEY;
    bool _bLoadComplete = false;

private:
    static PackCipher::Key& key();
    ObjectId _routineOwner{};
    std::vector<RoutineHandle> _routines;
};

template <class T>
std::shared_ptr<T> AssetBundleLoaderBase::GetAssetFromAssetBundle(const std::string& strAssetName_, bool bAutoLoad_,
                                                                  bool bLoadWithDependencies_) {
    // a downloaded pack holding the asset wins over the built-in tables
    if (_dicAssetBundleName) {
        auto it = _dicAssetBundleName->find(strAssetName_);
        if (it != _dicAssetBundleName->end())
            if (AssetBundleData* data = GetAssetBundleData(it->second); data && data->isDownloaded)
                if (auto asset = data->GetAsset<T>(strAssetName_, true, bLoadWithDependencies_)) return asset;
    }
    return GetAssetFromAssetBundle<T>(JSON_TABLE_PACK, strAssetName_, bAutoLoad_, bLoadWithDependencies_);
}

template <class T>
std::shared_ptr<T> AssetBundleLoaderBase::GetAssetFromAssetBundle(const std::string& strAssetBundleName_,
                                                                  const std::string& strAssetName_, bool, bool) {
    return T::FromResource(strAssetBundleName_ + "/" + strAssetName_);
}

template <class T>
void AssetBundleLoaderBase::GetAssetFromAssetBundleAsync(const std::string& strAssetName_,
                                                         bool bLoadWithDependencies_,
                                                         AssetBundleData::DelegateAssetLoadComplete<T> onLoaded_,
                                                         AssetBundleData::DelegateAssetBundleLoadFail onFail_) {
    if (strAssetName_.empty()) {
        Debug::LogError("Dictionary에서 key는 null이 될 수 없습니다.");
        return;
    }
    if (_dicAssetBundleName) {
        auto it = _dicAssetBundleName->find(strAssetName_);
        if (it != _dicAssetBundleName->end()) {
            GetAssetFromAssetBundleAsync<T>(it->second, strAssetName_, bLoadWithDependencies_, std::move(onLoaded_));
            return;
        }
    }
    if (onFail_) onFail_();
}

template <class T>
void AssetBundleLoaderBase::GetAssetFromAssetBundleAsync(const std::string& strAssetBundleName_,
                                                         const std::string& strAssetName_,
                                                         bool bLoadWithDependencies_,
                                                         AssetBundleData::DelegateAssetLoadComplete<T> onLoaded_) {
    AssetBundleData* data = GetAssetBundleData(strAssetBundleName_);
    if (!data) {
        Debug::LogError("AssetBundleData is null [ assetBundleName = " + strAssetBundleName_);
        if (onLoaded_) onLoaded_(nullptr);
        return;
    }
    data->GetAssetAsync<T>(strAssetName_, bLoadWithDependencies_, std::move(onLoaded_));
}

}  // namespace Quorvane
