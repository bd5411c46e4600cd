#pragma once
// One content pack of the server's list, as the device knows it: whether it is stored, whether
// it is in memory, who needs it and which of its assets are handed out.
//
// A pack loads on demand (synchronously, or as a routine over several frames), loads the packs
// it depends on, and unloads once nothing refers to it: not a pack that loaded it as a
// dependency (the reference list), not an asset handed out (the in-use list), and not a direct
// load (a direct load pins the pack until one of its assets is released).
//
// A pack whose stored file cannot be read stays UNLOAD: the synchronous load returns false, the
// asynchronous one calls its fail callback. An asynchronous load whose dependencies lead back to
// itself is refused with an error before anything is read, since the loads would wait on each
// other.
//
// Main thread only. Routines hold the pack weakly and end quietly when it has gone.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/packs/PackArchive.h"
#include "engine/Routine.h"
#include "framework/Debug.h"

namespace Quorvane {

class AssetBundleLoaderBase;

enum class E_AssetBundleType { JSON_DATA = 0, RESOURCE = 1 };

struct DependencyAssetBundleLoadState {
    bool isLoading = false;
};

class AssetBundleData : public std::enable_shared_from_this<AssetBundleData> {
public:
    enum class E_AssetBundleDataState { UNLOAD = 0, LOADING = 1, LOADED = 2 };

    using DelegateAssetBundleLoadComplete = std::function<void()>;
    using DelegateAssetBundleLoadFail = std::function<void()>;
    template <class T>
    using DelegateAssetLoadComplete = std::function<void(std::shared_ptr<T>)>;

    std::string assetBundleName;
    std::shared_ptr<const PackArchive> assetbundle;
    std::vector<std::string> dependencyNames;
    E_AssetBundleDataState assetBundleDataState = E_AssetBundleDataState::UNLOAD;
    bool isDownloaded = false;
    bool isLoadedByDependencies = false;

    AssetBundleData(E_AssetBundleType type_, std::string strAssetBundleName_, bool bDownloaded_,
                    AssetBundleLoaderBase* loader_);

    // --- loading. The asking pack is the pack that needs this one as a dependency, empty for a
    // direct load.
    // False when the pack could not be read (it stays UNLOAD).
    bool LoadAssetBundle(bool bLoadWithDependencies_, const std::string& strAskingBundle_ = {});
    void LoadAssetBundleAsync(bool bLoadWithDependencies_, DelegateAssetBundleLoadComplete onLoaded_,
                              const std::string& strAskingBundle_ = {},
                              std::shared_ptr<DependencyAssetBundleLoadState> askingState_ = nullptr,
                              DelegateAssetBundleLoadFail onFail_ = {});

    // --- assets
    template <class T>
    std::shared_ptr<T> GetAsset(const std::string& strAssetName_, bool bAutoLoad_, bool bLoadWithDependencies_);
    // Loads the pack (asynchronously) and then the asset. A pack that cannot be loaded calls
    // `onFail_`, or `onLoaded_` with null when there is none.
    template <class T>
    void GetAssetAsync(const std::string& strAssetName_, bool bLoadWithDependencies_,
                       DelegateAssetLoadComplete<T> onLoaded_, DelegateAssetBundleLoadFail onFail_ = {});
    template <class T>
    void LoadAssetAsync(const std::string& strAssetName_, bool bLoadWithDependencies_,
                        DelegateAssetLoadComplete<T> onLoaded_);

    // --- references and unloading
    void IncreaseReference(const std::string& name_);
    void CreateReferenceList();
    void ReadyReferenceList();
    bool DecreaseReference(const std::string& name_);
    bool DecreaseReferenceSelf();
    bool IsValidUnload() const;
    bool UnloadAsset(const std::string& strAssetName_);
    void UnloadAssetBundle();
    bool UnloadDependencyAssetBundle(const std::string& strAskingBundle_);
    void Unload();
    bool FailUnloadAssetBundle() { return false; }
    // The pack's bytes as stored (decrypted for JSON data); none when unreadable.
    std::optional<std::string> GetAssetBundleByte() const;

    const std::vector<std::string>& referenceList() const;
    const std::vector<std::string>& usingAssets() const { return _listUsingAsset; }

private:
    // Reads the pack into memory; false (logged) when it cannot be read or opened.
    bool ReadPack();
    // True, with the cycle logged, when following the dependencies from this pack comes back
    // to a pack already on the way.
    bool HasDependencyCycle() const;
    void MarkUsing(const std::string& asset);

    static Routine LoadRoutine(std::weak_ptr<AssetBundleData> self, bool withDependencies,
                               DelegateAssetBundleLoadComplete onLoaded, std::string asking,
                               std::shared_ptr<DependencyAssetBundleLoadState> askingState,
                               DelegateAssetBundleLoadFail onFail);
    template <class T>
    static Routine LoadAssetRoutine(std::weak_ptr<AssetBundleData> self, std::string asset,
                                    DelegateAssetLoadComplete<T> onLoaded);

    E_AssetBundleType _eAssetBundleType;
    AssetBundleLoaderBase* _assetBundleLoaderBase;
    std::optional<std::vector<std::string>> _listLoadedReference;
    std::vector<std::string> _listUsingAsset;
    std::shared_ptr<DependencyAssetBundleLoadState> _dependencyAssetBundleLoadState =
        std::make_shared<DependencyAssetBundleLoadState>();

    friend class AssetBundleLoaderBase;
};

// Starts a routine for the pack loader; defined with the loader.
RoutineHandle StartPackRoutine(AssetBundleLoaderBase* loader, Routine routine);

template <class T>
std::shared_ptr<T> AssetBundleData::GetAsset(const std::string& strAssetName_, bool bAutoLoad_,
                                             bool bLoadWithDependencies_) {
    if (bAutoLoad_) LoadAssetBundle(bLoadWithDependencies_);
    if (!assetbundle) {
        Debug::LogError("AssetBundle is null [assetBundleName_ = " + assetBundleName);
        return nullptr;
    }
    MarkUsing(strAssetName_);
    const std::string* bytes = assetbundle->FindAsset(strAssetName_);
    return bytes ? T::FromPackEntry(strAssetName_, *bytes) : nullptr;
}

template <class T>
void AssetBundleData::GetAssetAsync(const std::string& strAssetName_, bool bLoadWithDependencies_,
                                    DelegateAssetLoadComplete<T> onLoaded_, DelegateAssetBundleLoadFail onFail_) {
    std::weak_ptr<AssetBundleData> weak = weak_from_this();
    auto loaded = [weak, strAssetName_, bLoadWithDependencies_, onLoaded_] {
        if (auto self = weak.lock()) self->LoadAssetAsync<T>(strAssetName_, bLoadWithDependencies_, onLoaded_);
    };
    auto failed = [onLoaded_, onFail_] {
        if (onFail_) onFail_();
        else if (onLoaded_) onLoaded_(nullptr);
    };
    LoadAssetBundleAsync(bLoadWithDependencies_, loaded, {}, nullptr, failed);
}

template <class T>
void AssetBundleData::LoadAssetAsync(const std::string& strAssetName_, bool, DelegateAssetLoadComplete<T> onLoaded_) {
    if (!assetbundle) {
        Debug::LogError("AssetBundle is null [assetBundleName_ = " + assetBundleName);
        return;
    }
    MarkUsing(strAssetName_);
    StartPackRoutine(_assetBundleLoaderBase, LoadAssetRoutine<T>(weak_from_this(), strAssetName_, std::move(onLoaded_)));
}

template <class T>
Routine AssetBundleData::LoadAssetRoutine(std::weak_ptr<AssetBundleData> self, std::string asset,
                                          DelegateAssetLoadComplete<T> onLoaded) {
    // the asset is taken out of the pack in memory; the caller hears of it on the next frame,
    // as of a load in the background
    std::shared_ptr<const PackArchive> pack = self.lock() ? self.lock()->assetbundle : nullptr;
    co_await NextFrame();
    std::shared_ptr<T> result;
    if (pack)
        if (const std::string* bytes = pack->FindAsset(asset)) result = T::FromPackEntry(asset, *bytes);
    if (onLoaded) onLoaded(result);
}

}  // namespace Quorvane
