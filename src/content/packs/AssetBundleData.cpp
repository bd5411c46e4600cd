/*
 * Reads a content pack's archive into memory, tracks who needs it and drops it once nobody does.
 * LoadRoutine takes a pack from UNLOAD through LOADING to LOADED over several frames, while
 * LoadAssetBundle goes straight to LOADED. Both start the reference list afresh, enter the asking
 * pack, call ReadPack and then turn to the dependencies, asking for them under this pack's name.
 * Unloading follows the same names: a pack that goes takes its name off its dependencies' lists,
 * and a dependency left with no other use goes too.
 */
#include "content/packs/AssetBundleData.h"

#include <algorithm>
#include <set>

#include "content/packs/AssetBundleLoaderBase.h"
#include "engine/Assert.h"
#include "platform/StoredFile.h"

namespace Quorvane {

namespace {
// referenceList returns a reference, so a pack that has no list yet needs an empty one that
// outlives the call.
const std::vector<std::string> kNoReferences;
}

// The loader is held as a plain pointer and used without a null check, so it must outlive the
// pack.
AssetBundleData::AssetBundleData(E_AssetBundleType type_, std::string strAssetBundleName_, bool bDownloaded_,
                                 AssetBundleLoaderBase* loader_)
    : assetBundleName(std::move(strAssetBundleName_)),
      isDownloaded(bDownloaded_),
      _eAssetBundleType(type_),
      _assetBundleLoaderBase(loader_) {}

const std::vector<std::string>& AssetBundleData::referenceList() const {
    return _listLoadedReference ? *_listLoadedReference : kNoReferences;
}

std::optional<std::string> AssetBundleData::GetAssetBundleByte() const {
    return _assetBundleLoaderBase->DecryptFile(_assetBundleLoaderBase->localPath() / assetBundleName);
}

// Only JSON data passes through the cipher; a RESOURCE pack is read as stored. The archive is
// replaced only after it has opened, so a failure leaves assetbundle and the state as they were.
bool AssetBundleData::ReadPack() {
    std::optional<std::string> bytes;
    if (_eAssetBundleType == E_AssetBundleType::RESOURCE) {
        std::string error;
        bytes = StoredFile::Read(_assetBundleLoaderBase->localPath() / assetBundleName, error);
        if (!bytes) Debug::LogError("AssetBundle is null [assetBundleName_ = " + assetBundleName, error);
    } else {
        bytes = GetAssetBundleByte();  // DecryptFile logs its own failure
    }
    if (!bytes) return false;
    std::string error;
    auto pack = PackArchive::Open(*bytes, error);
    if (!pack) {
        Debug::LogError("AssetBundle is null [assetBundleName_ = " + assetBundleName, error);
        return false;
    }
    assetbundle = std::make_shared<const PackArchive>(std::move(*pack));
    return true;
}

bool AssetBundleData::LoadAssetBundle(bool bLoadWithDependencies_, const std::string& strAskingBundle_) {
    if (assetBundleDataState == E_AssetBundleDataState::LOADED) {
        IncreaseReference(strAskingBundle_);
        return true;
    }
    // The list must be reset before the asking pack is entered, or the reset would wipe that entry
    // and the pin of a direct load.
    ReadyReferenceList();
    IncreaseReference(strAskingBundle_);
    if (!ReadPack()) return false;
    QUORVANE_ASSERT(assetbundle, "a pack read whole holds its archive");
    // Set before the dependencies load, so a cycle ends: if A needs B and B needs A, B finds A
    // already LOADED and only adds its reference.
    assetBundleDataState = E_AssetBundleDataState::LOADED;
    _listUsingAsset.clear();
    if (bLoadWithDependencies_) {
        for (const std::string& name : dependencyNames) {
            if (AssetBundleData* dep = _assetBundleLoaderBase->GetAssetBundleData(name))
                dep->LoadAssetBundle(true, assetBundleName);
            else
                Debug::LogError("AssetBundleData is null [ assetBundleName = " + name);
        }
    }
    return true;
}

bool AssetBundleData::HasDependencyCycle() const {
    // depth-first walk; a pack met again while still on the path closes a cycle
    std::vector<std::string> path;
    // Packs whose dependencies were fully walked without a cycle; one shared by several packs is
    // walked once.
    std::set<std::string> done;
    // For A -> B -> C -> A the path is A, B, C when A comes up again, and the log shows "A , B , C
    // , A". A cycle further down counts too: A -> B -> C -> B is logged from B on. A name the
    // loader does not know ends its branch without counting as a cycle.
    std::function<bool(const std::string&)> visit = [&](const std::string& name) {
        if (std::find(path.begin(), path.end(), name) != path.end()) {
            std::string text;
            for (auto it = std::find(path.begin(), path.end(), name); it != path.end(); ++it) text += *it + " , ";
            text += name;
            Debug::LogError("AssetBundle dependency cycle [ " + text + " ]");
            return true;
        }
        if (done.contains(name)) return false;
        const AssetBundleData* data = _assetBundleLoaderBase->GetAssetBundleData(name);
        if (!data) return false;
        path.push_back(name);
        for (const std::string& dep : data->dependencyNames)
            if (visit(dep)) return true;
        path.pop_back();
        done.insert(name);
        return false;
    };
    return visit(assetBundleName);
}

void AssetBundleData::LoadAssetBundleAsync(bool bLoadWithDependencies_, DelegateAssetBundleLoadComplete onLoaded_,
                                           const std::string& strAskingBundle_,
                                           std::shared_ptr<DependencyAssetBundleLoadState> askingState_,
                                           DelegateAssetBundleLoadFail onFail_) {
    // The pack must be owned by a shared_ptr; otherwise the weak pointer is empty and the routine
    // ends without calling either callback.
    StartPackRoutine(_assetBundleLoaderBase,
                     LoadRoutine(weak_from_this(), bLoadWithDependencies_, std::move(onLoaded_), strAskingBundle_,
                                 std::move(askingState_), std::move(onFail_)));
}

// Static, with its arguments taken by value, because the routine can outlive both the call and the
// pack. The strong pointer is dropped before each wait and taken again after it, so a waiting load
// does not keep the pack alive.
Routine AssetBundleData::LoadRoutine(std::weak_ptr<AssetBundleData> weak, bool withDependencies,
                                     DelegateAssetBundleLoadComplete onLoaded, std::string asking,
                                     std::shared_ptr<DependencyAssetBundleLoadState> askingState,
                                     DelegateAssetBundleLoadFail onFail) {
    using State = E_AssetBundleDataState;
    auto self = weak.lock();
    if (!self) co_return;
    if (askingState) askingState->isLoading = self->assetBundleDataState == State::LOADING;

    QUORVANE_ASSERT(self->assetBundleDataState != State::LOADED || self->assetbundle, "a loaded pack holds its archive");
    if (self->assetBundleDataState == State::LOADED) {
        self->IncreaseReference(asking);
        if (onLoaded) onLoaded();
        co_return;
    }
    if (self->assetBundleDataState == State::LOADING) {
        // someone else reads it; wait for the outcome of that load
        self->IncreaseReference(asking);
        self.reset();
        for (;;) {
            co_await Seconds(0.1f);
            self = weak.lock();
            if (!self) co_return;
            if (self->assetBundleDataState != State::LOADING) break;
            self.reset();
        }
        if (self->assetBundleDataState == State::LOADED) {
            if (onLoaded) onLoaded();
        } else if (onFail) {
            onFail();
        }
        co_return;
    }

    // UNLOAD: this routine reads it
    if (withDependencies && self->HasDependencyCycle()) {
        if (onFail) onFail();
        co_return;
    }
    // From the first wait on, other loads of this pack see LOADING and poll for the outcome
    // instead of reading the file again.
    self->assetBundleDataState = State::LOADING;
    self->ReadyReferenceList();
    self->IncreaseReference(asking);
    if (!self->ReadPack()) {
        // Set by hand, since Unload does nothing when there is no archive.
        self->assetBundleDataState = State::UNLOAD;
        if (onFail) onFail();
        co_return;
    }
    std::vector<std::string> waitFor;
    const std::string name = self->assetBundleName;
    if (withDependencies) {
        // The names, the flag and the loader are copied out because the pack may be destroyed
        // during the waits below.
        const std::vector<std::string> deps = self->dependencyNames;
        auto flag = self->_dependencyAssetBundleLoadState;
        AssetBundleLoaderBase* loader = self->_assetBundleLoaderBase;
        self.reset();
        for (const std::string& depName : deps) {
            AssetBundleData* dep = loader->GetAssetBundleData(depName);
            if (!dep) {
                Debug::LogError("AssetBundleData is null [ assetBundleName = " + depName);
                continue;
            }
            dep->LoadAssetBundleAsync(true, {}, name, flag);
            co_await NextFrame();
            if (weak.expired()) co_return;
            if (!flag->isLoading) waitFor.push_back(depName);
            // One flag serves all the dependencies in turn, so it is cleared before the next one
            // is asked.
            flag->isLoading = false;
        }
        self = weak.lock();
        if (!self) co_return;
    }
    // With nothing to wait for, the first pass leaves the loop, so a pack without dependencies
    // becomes LOADED without a single wait.
    for (;;) {
        bool allLoaded = true, anyFailed = false;
        for (const std::string& depName : waitFor) {
            const AssetBundleData* dep = self->_assetBundleLoaderBase->GetAssetBundleData(depName);
            if (!dep || dep->assetBundleDataState == State::UNLOAD) anyFailed = true;
            else if (dep->assetBundleDataState != State::LOADED) allLoaded = false;
        }
        // Tested before allLoaded, which a failed dependency leaves true; the other order would
        // report a broken pack as loaded.
        if (anyFailed) {
            // a dependency could not be read: this pack is of no use either
            Debug::LogError("AssetBundle dependency load fail [ assetBundleName = " + name);
            self->Unload();
            for (const std::string& depName : self->dependencyNames)
                if (AssetBundleData* dep = self->_assetBundleLoaderBase->GetAssetBundleData(depName))
                    dep->UnloadDependencyAssetBundle(name);
            if (onFail) onFail();
            co_return;
        }
        if (allLoaded) break;
        self.reset();
        co_await Seconds(0.1f);
        self = weak.lock();
        if (!self) co_return;
    }
    QUORVANE_ASSERT(self->assetBundleDataState == State::LOADING && self->assetbundle,
                    "a pack becomes loaded only from its own load, holding its archive");
    self->assetBundleDataState = State::LOADED;
    // Cleared before onLoaded runs, because the callback may take assets, and their in-use marks
    // must survive.
    self->_listUsingAsset.clear();
    if (onLoaded) onLoaded();
}

// An asset is listed once however often it is handed out, so a single UnloadAsset releases it.
void AssetBundleData::MarkUsing(const std::string& asset) {
    if (std::find(_listUsingAsset.begin(), _listUsingAsset.end(), asset) == _listUsingAsset.end())
        _listUsingAsset.push_back(asset);
}

void AssetBundleData::CreateReferenceList() {
    if (!_listLoadedReference) _listLoadedReference.emplace();
}

void AssetBundleData::ReadyReferenceList() {
    isLoadedByDependencies = true;
    if (_listLoadedReference) _listLoadedReference->clear();
    else _listLoadedReference.emplace();
}

void AssetBundleData::IncreaseReference(const std::string& name_) {
    CreateReferenceList();
    if (name_.empty()) {
        isLoadedByDependencies = false;  // a direct load pins the pack
        return;
    }
    if (std::find(_listLoadedReference->begin(), _listLoadedReference->end(), name_) == _listLoadedReference->end())
        _listLoadedReference->push_back(name_);
}

// Only reports whether the pack may now go; unloading is left to the caller.
bool AssetBundleData::DecreaseReference(const std::string& name_) {
    CreateReferenceList();
    std::erase(*_listLoadedReference, name_);
    return IsValidUnload();
}

bool AssetBundleData::DecreaseReferenceSelf() {
    CreateReferenceList();
    isLoadedByDependencies = true;
    return IsValidUnload();
}

bool AssetBundleData::IsValidUnload() const {
    return isLoadedByDependencies && referenceList().empty() && _listUsingAsset.empty();
}

bool AssetBundleData::UnloadAsset(const std::string& strAssetName_) {
    if (!assetbundle) return false;
    std::erase(_listUsingAsset, strAssetName_);
    CreateReferenceList();
    // Releasing an asset also lifts the pin of a direct load. With "a" and "b" in use, releasing
    // "a" keeps the pack in memory, and releasing "b" unloads it if no other pack refers to it.
    isLoadedByDependencies = true;
    if (IsValidUnload()) UnloadAssetBundle();
    return true;
}

void AssetBundleData::UnloadAssetBundle() {
    // The archive goes first so that the recursion ends on a cycle: a pack met again has none, and
    // UnloadDependencyAssetBundle returns at once.
    Unload();
    for (const std::string& name : dependencyNames)
        if (AssetBundleData* dep = _assetBundleLoaderBase->GetAssetBundleData(name))
            dep->UnloadDependencyAssetBundle(assetBundleName);
}

// True means the pack was in memory when asked, not that it was unloaded.
bool AssetBundleData::UnloadDependencyAssetBundle(const std::string& strAskingBundle_) {
    if (!assetbundle) return false;
    if (DecreaseReference(strAskingBundle_)) UnloadAssetBundle();
    return true;
}

void AssetBundleData::Unload() {
    if (!assetbundle) return;
    // Drops only this pack's share of the archive; an asset routine already under way holds its
    // own and can still finish.
    assetbundle.reset();
    assetBundleDataState = E_AssetBundleDataState::UNLOAD;
}

}  // namespace Quorvane
