#include <mutex>

#include "content/packs/AssetBundleUtility.h"
#include "platform/Paths.h"

namespace Quorvane {
namespace {

// The folders follow the data folder, which tests and headless runs redirect; each is worked
// out once per data folder.
struct Cached {
    std::mutex lock;
    std::filesystem::path base, folder;
};

std::filesystem::path Cache(Cached& cached, const std::filesystem::path& base, const char* relative) {
    std::lock_guard guard(cached.lock);
    if (cached.base != base || cached.folder.empty()) {
        cached.base = base;
        cached.folder = base / relative;
    }
    return cached.folder;
}

}  // namespace

std::filesystem::path AssetBundleUtility::GetJsonDataLocalPath() {
    static Cached cached;
    return Cache(cached, Paths::UserDataDir(), JSON_DATA);
}

std::filesystem::path AssetBundleUtility::GetReadOnlyLocalPath() {
    static Cached cached;
    return Cache(cached, Paths::ContentDir(), "AssetBundles/Android");
}

std::filesystem::path AssetBundleUtility::GetDownloadResourceLocalPath() {
    static Cached cached;
    return Cache(cached, Paths::UserDataDir(), "AssetBundles");
}

}  // namespace Quorvane
