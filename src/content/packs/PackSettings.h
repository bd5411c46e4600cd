#pragma once
// The deployment settings of the content packs, kept in the settings store (PlayerPrefs) so that
// a deployment sets them once:
//
//   "ContentServerURL"  the content-server base address; empty (the default) keeps the game on
//                       its built-in tables and off the network
//   "ContentPackKey"    the key text the stored packs are encrypted with (8 characters); by
//                       default AssetBundleLoaderBase::DEFAULT_DECRYPT_KEY
//
//   PackSettings::Apply(options.contentServer);   // start-up, before AssetBundleManager's update
//
// A content server given for one run (the command line's --content-server) wins over the stored
// address. A certificate-authority file may be stored too ("ContentServerCAFile") for a content
// server with a private authority; the system's authorities are used otherwise.
#include <string>

namespace Quorvane::PackSettings {

inline constexpr const char* CONTENT_SERVER_URL = "ContentServerURL";
inline constexpr const char* CONTENT_PACK_KEY = "ContentPackKey";
inline constexpr const char* CONTENT_SERVER_CA_FILE = "ContentServerCAFile";

// Hands the settings to the JSON-data loader and the pack downloads. Returns an empty text when
// they are in force, else why not (also logged as an error); a refused address (not https, or
// plain http to a host that is not a loopback address) or key text leaves the content server off,
// so the run keeps to the built-in tables, and the stored settings untouched.
std::string Apply(const std::string& contentServerForThisRun = {});

}  // namespace Quorvane::PackSettings
