// libFuzzer target for the readers of what a content server sends: the pack manifest (hash and
// asset block), the index list and the zip container of the index pack. Whatever the bytes, they
// must neither crash nor trip a sanitizer, and an index that is accepted must only name packs that
// are safe file names, each once, with dependencies among them. Each input goes to the one reader
// it looks made for: a zip container ("PK"), an index (a JSON object) or a manifest (anything else).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "content/packs/AssetBundleUtility.h"
#include "content/packs/PackArchive.h"
#include "content/packs/PackIndex.h"
#include "content/packs/PackManifest.h"

#include "FuzzRequire.h"

namespace {

using namespace Quorvane;

void CheckIndex(std::string_view text) {
    std::string error;
    auto index = PackIndex::Parse(text, error);
    if (!index) {
        FUZZ_REQUIRE(!error.empty());
        return;
    }
    std::set<std::string> names;
    for (const auto& pack : index->packs) {
        FUZZ_REQUIRE(AssetBundleUtility::IsSafePackName(pack.name));
        FUZZ_REQUIRE(pack.name.find('/') == std::string::npos && pack.name.find("..") == std::string::npos);
        FUZZ_REQUIRE(names.insert(pack.name).second);
    }
    for (const auto& pack : index->packs)
        for (const auto& dep : pack.dependencies) FUZZ_REQUIRE(names.count(dep) == 1);
    // what the publisher writes reads back the same
    auto again = PackIndex::Parse(index->ToJson(), error);
    FUZZ_REQUIRE(again && again->packs.size() == index->packs.size());
}

void CheckManifest(std::string_view text) {
    const PackHash hash = AssetBundleUtility::GetAssetBundleHash(text);
    const std::string minimal = AssetBundleManifestUtility::GetMinimal(text);
    FUZZ_REQUIRE(minimal.find(' ') == std::string::npos && minimal.find('\n') == std::string::npos);
    for (const std::string& asset : AssetBundleManifestUtility::AssetNames(text, "jsontable"))
        FUZZ_REQUIRE(asset.find('/') == std::string::npos && asset.find('.') == std::string::npos);
    // a manifest written for that hash gives the hash back
    FUZZ_REQUIRE(AssetBundleUtility::GetAssetBundleHash(AssetBundleManifestUtility::Write(hash, {}, {})) == hash);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.starts_with("PK")) {
        std::string error;
        if (auto archive = PackArchive::Open(text, error)) {
            if (const std::string* entry = archive->Entry(PackIndex::ENTRY_NAME)) CheckIndex(*entry);
        } else {
            FUZZ_REQUIRE(!error.empty());
        }
    } else if (text.starts_with("{")) {
        CheckIndex(text);
    } else {
        CheckManifest(text);
    }
    return 0;
}
