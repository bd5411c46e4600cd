#pragma once
// Publishing content packs: turns folders of assets into the index pack, the packs and their
// manifests, laid out as the content server serves them below its base folder:
//
//     <out>/<version>/AssetBundle/JsonData/<platform>/<platform>           index pack
//     <out>/<version>/AssetBundle/JsonData/<platform>/<pack>               pack (zip)
//     <out>/<version>/AssetBundle/JsonData/<platform>/<pack>.manifest      manifest
//
// Each folder becomes one pack named after the folder; its files (not ".meta", not hidden, not in
// sub-folders) become the pack's assets; a ".json" file that does not parse is refused. The same files always give the same bytes, so
// publishing unchanged tables again changes no hash and makes no device download anything.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Quorvane::PackPublisher {

struct Request {
    std::string version = "1.0.0";
    std::string platform = "Android";
    std::filesystem::path out;
    std::vector<std::filesystem::path> folders;
    std::map<std::string, std::vector<std::string>> dependencies;  // pack -> its direct dependencies
};

// Writes every file; false with `error` when something is wrong with the request or a file
// cannot be written. Each file is replaced whole.
bool Publish(const Request& request, std::string& error, std::vector<std::string>* written = nullptr);

// Checks every "<version>/AssetBundle/JsonData/<platform>/" folder below `out`: the index pack
// opens and lists safe names, each pack opens and has the index's hash, each manifest carries that
// hash and names only assets its pack holds, and no two packs depend on each other. Returns the
// problems found (empty when all is well); `checked` counts the packs looked at.
std::vector<std::string> Check(const std::filesystem::path& out, int* checked = nullptr);

}  // namespace Quorvane::PackPublisher
