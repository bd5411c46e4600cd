#include "content/packs/PackSettings.h"

#include "content/packs/AssetBundleLoaderJsonData.h"
#include "content/packs/PackDownload.h"
#include "engine/PlayerPrefs.h"
#include "framework/Debug.h"

namespace Quorvane::PackSettings {

std::string Apply(const std::string& contentServerForThisRun) {
    std::string url = contentServerForThisRun.empty() ? PlayerPrefs::GetString(CONTENT_SERVER_URL)
                                                      : contentServerForThisRun;
    // the loader adds "/<version>/..." itself
    while (url.ends_with('/')) url.pop_back();
    AssetBundleLoaderJsonData::httpURL.clear();
    PackDownload::SetCertificateAuthorityFile(PlayerPrefs::GetString(CONTENT_SERVER_CA_FILE));
    if (url.empty()) return {};

    std::string why = PackDownload::CheckURL(url);
    if (why.empty() &&
        !AssetBundleLoaderBase::SetDecryptKey(
            PlayerPrefs::GetString(CONTENT_PACK_KEY, AssetBundleLoaderBase::DEFAULT_DECRYPT_KEY)))
        why = std::string("the setting ") + CONTENT_PACK_KEY + " does not give a 16-byte key";
    if (!why.empty()) {
        why = "No content server for this run, the built-in tables are used: " + why;
        Debug::LogError(why);
        return why;
    }
    AssetBundleLoaderJsonData::httpURL = url;
    return {};
}

}  // namespace Quorvane::PackSettings
