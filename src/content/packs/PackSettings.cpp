/*
 * Chooses the content server address for the run, checks it together with the pack key, and
 * switches the server on by setting GameConfig::httpURL. The address is cleared first and set only
 * after every check has passed, so each early return leaves the server off.
 */
#include "content/packs/PackSettings.h"

#include "content/GameConfig.h"
#include "content/packs/AssetBundleLoaderJsonData.h"
#include "content/net/HttpManager.h"
#include "content/net/HttpRequest.h"
#include "engine/PlayerPrefs.h"
#include "framework/Debug.h"

namespace Quorvane::PackSettings {

std::string Apply(const std::string& contentServer) {
    // The first address that is not empty wins: the argument, then the one for this run, then the
    // stored one.
    std::string url = !contentServer.empty()           ? contentServer
                      : !contentServerForThisRun.empty() ? contentServerForThisRun
                                                         : PlayerPrefs::GetString(CONTENT_SERVER_URL);
    // the loader adds "/<version>/..." itself
    while (url.ends_with('/')) url.pop_back();
    GameConfig::httpURL.clear();
    HttpManager::Instance().SetTrustedCertificates(PlayerPrefs::GetString(CONTENT_SERVER_CA_FILE));
    if (url.empty()) return {};

    const HttpResponse allowed = HttpRequest::CheckUrl(url);
    std::string why = allowed.ok() ? std::string() : allowed.message;
    // The key is handed over only when the address was accepted, so a refused address leaves the
    // loader's key as it was.
    if (why.empty() &&
        !AssetBundleLoaderBase::SetDecryptKey(
            PlayerPrefs::GetString(CONTENT_PACK_KEY, AssetBundleLoaderBase::DEFAULT_DECRYPT_KEY)))
        why = std::string("the setting ") + CONTENT_PACK_KEY + " does not give a 16-byte key";
    if (!why.empty()) {
        why = "No content server for this run, the built-in tables are used: " + why;
        Debug::LogError(why);
        return why;
    }
    GameConfig::httpURL = url;
    return {};
}

}  // namespace Quorvane::PackSettings
