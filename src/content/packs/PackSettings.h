#pragma once
// The deployment settings of the content packs, kept in the settings store (PlayerPrefs) so that
// a deployment sets them once:
//
//   "ContentServerURL"  the content-server base address; empty (the default) keeps the game on
//                       its built-in tables and off the network
//   "ContentPackKey"    the key text the stored packs are encrypted with (8 characters); by
//                       default AssetBundleLoaderBase::DEFAULT_DECRYPT_KEY
//
//   PackSettings::contentServerForThisRun = options.contentServer;   // the command line
//   PackSettings::Apply();          // start-up, before AssetBundleManager's update
//
// A content server given for one run (the command line's --content-server) wins over the stored
// address. Applying sets GameConfig::httpURL, which stays empty without a content server. A
// certificate-authority file may be stored too ("ContentServerCAFile") for a content server with
// a private authority; the system's authorities are used otherwise. The packs are fetched through
// HttpManager, which gets that file.
#include <string>

namespace Quorvane::PackSettings {

inline constexpr const char* CONTENT_SERVER_URL = "ContentServerURL";
inline constexpr const char* CONTENT_PACK_KEY = "ContentPackKey";
inline constexpr const char* CONTENT_SERVER_CA_FILE = "ContentServerCAFile";

// The command line's content server; empty: the stored one.
inline std::string contentServerForThisRun;

// Hands the settings to the JSON-data loader and HttpManager. Returns an empty text when
// they are in force, else why not (also logged as an error); a refused address (not https, or
// plain http to a host that is not a loopback address) or key text leaves the content server off,
// so the run keeps to the built-in tables, and the stored settings untouched.
// `contentServer` given wins over `contentServerForThisRun`.
std::string Apply(const std::string& contentServer = {});

}  // namespace Quorvane::PackSettings
