#pragma once
// The text manifest published beside every content pack:
//
//     ManifestFileVersion: 0
//     Hashes:
//       AssetFileHash:
//         serializedVersion: 2
//         Hash: 0f343b0931126a20f133d67c2b018a3b
//     Assets:
//     - Assets/WorkAssets/AssetBundle/Resource/jsontable/config.json
//     Dependencies:
//     - otherpack
//
// The game reads two things from it: the pack's hash (the first line holding "    Hash: ") and
// the asset paths between "Assets:" and "Dependencies:" (the hash is read by
// AssetBundleUtility::GetAssetBundleHash). These readers take any text and
// never fail; what they cannot find reads as nothing (a zero hash, no assets).
#include <string>
#include <string_view>
#include <vector>

#include "content/packs/PackHash.h"

namespace Quorvane {

struct AssetBundleManifestUtility {
    // The extension of object templates stored in a pack.
    static constexpr const char* TEMPLATE_EXTENSION = ".template";

    // The asset block condensed to "?path?path": the text between "Assets:\n" and
    // "\nDependencies:" with every "- " turned into "?" and every line break and space removed.
    // Empty when either marker is missing.
    static std::string GetMinimal(std::string_view manifestText);
    // An asset path worth indexing: not empty and naming an object template or a .ogg, .wav,
    // .otf or .json file.
    static bool IsValid(std::string_view assetPath);
    // The names of the pack's own assets in manifest order: the kept paths whose folder is
    // named after the pack, each shortened to its file name up to the first ".".
    static std::vector<std::string> AssetNames(std::string_view manifestText, std::string_view packName);
    // The manifest text for a pack with this hash, asset paths and direct dependencies.
    static std::string Write(const PackHash& hash, const std::vector<std::string>& assetPaths,
                             const std::vector<std::string>& dependencies);
};

}  // namespace Quorvane
