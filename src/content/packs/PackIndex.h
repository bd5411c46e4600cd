#pragma once
// The index pack of a platform: a pack (see PackArchive) named after the platform whose one
// entry, "assetbundlemanifest", lists every pack of the version in order:
//
//     {"packs":[{"name":"jsontable","hash":"<32 hex digits>","dependencies":["shared"]}, ...]}
//
// The reader checks everything the device will rely on: each name is a safe file name
// (AssetBundleUtility::IsSafePackName), no name appears twice, each hash is 32 hexadecimal
// digits and each dependency names a pack of the list. Anything else makes the whole index
// unreadable, so a damaged index never deletes or overwrites a stored pack.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/packs/PackHash.h"

namespace Quorvane {

struct PackIndexEntry {
    std::string name;
    PackHash hash;
    std::vector<std::string> dependencies;  // direct dependencies only
};

struct PackIndex {
    static constexpr const char* ENTRY_NAME = "assetbundlemanifest";

    std::vector<PackIndexEntry> packs;

    const PackIndexEntry* Find(std::string_view name) const;

    // The index from the text of its "assetbundlemanifest" entry; none with `error` saying why.
    static std::optional<PackIndex> Parse(std::string_view json, std::string& error);
    std::string ToJson() const;
};

}  // namespace Quorvane
