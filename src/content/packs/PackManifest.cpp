/*
 * Reads and writes the manifest text by plain string search, without a YAML parser. GetMinimal
 * cuts out and condenses the asset block, AssetNames splits that at each "?" and keeps the paths
 * that pass IsValid and lie in the pack's own folder, and Write lays out text that these readers
 * accept. A change to a marker or to the line layout in Write has to be matched in the readers.
 */
#include "content/packs/PackManifest.h"

namespace Quorvane {
namespace {

constexpr std::string_view HASH_MARKER = "    Hash: ";


}  // namespace

std::string AssetBundleManifestUtility::GetMinimal(std::string_view text) {
    constexpr std::string_view begin = "Assets:\n", end = "\nDependencies:";
    const std::size_t from = text.find(begin);
    if (from == std::string_view::npos) return {};
    const std::size_t bodyStart = from + begin.size();
    // the asset block may be empty, so its line break is shared with the "Assets:" line
    const std::size_t to = text.find(end, bodyStart - 1);
    if (to == std::string_view::npos || to < bodyStart - 1) return {};
    std::string_view body = to >= bodyStart ? text.substr(bodyStart, to - bodyStart) : std::string_view();
    std::string minimal;
    minimal.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // A "-" with no space after it is part of a path and is kept, as in "my-table.json".
        if (c == '-' && i + 1 < body.size() && body[i + 1] == ' ') {
            minimal += '?';
            ++i;
        } else if (c != '\n' && c != '\r' && c != ' ') {
            minimal += c;
        }
    }
    return minimal;
}

bool AssetBundleManifestUtility::IsValid(std::string_view path) {
    if (path.empty()) return false;
    for (std::string_view ext : {std::string_view(TEMPLATE_EXTENSION), std::string_view(".ogg"),
                                 std::string_view(".wav"), std::string_view(".otf"), std::string_view(".json")})
        if (path.find(ext) != std::string_view::npos) return true;
    return false;
}

std::vector<std::string> AssetBundleManifestUtility::AssetNames(std::string_view text, std::string_view packName) {
    const std::string minimal = GetMinimal(text);
    std::vector<std::string> names;
    std::size_t start = 0;
    // A block of list items condenses to text that starts with "?", so the first piece is empty
    // and IsValid drops it. The last piece ends at the text's size, which puts start one past it
    // and ends the loop.
    while (start <= minimal.size()) {
        std::size_t end = minimal.find('?', start);
        if (end == std::string::npos) end = minimal.size();
        std::string_view path = std::string_view(minimal).substr(start, end - start);
        start = end + 1;
        // An editor's ".meta" file beside an asset holds the asset's extension too ("config.json.meta")
        // but is no asset: named, it would take the asset's own name a second time.
        if (!IsValid(path) || path.ends_with(".meta")) continue;
        const std::size_t lastSlash = path.rfind('/');
        // A path without a folder cannot be matched to a pack. A slash at 0 is refused too, since
        // lastSlash - 1 would wrap round to the largest index.
        if (lastSlash == std::string_view::npos || lastSlash == 0) continue;
        const std::size_t folderStart = path.rfind('/', lastSlash - 1);
        // In "Assets/jsontable/config.json" the last two slashes are at 6 and 16, so this takes 9
        // characters from 7: "jsontable".
        const std::string_view folder = path.substr(folderStart == std::string_view::npos ? 0 : folderStart + 1,
                                                    lastSlash - (folderStart == std::string_view::npos ? 0 : folderStart + 1));
        if (folder != packName) continue;
        std::string_view file = path.substr(lastSlash + 1);
        names.emplace_back(file.substr(0, file.find('.')));
    }
    return names;
}

std::string AssetBundleManifestUtility::Write(const PackHash& hash, const std::vector<std::string>& assetPaths,
                                              const std::vector<std::string>& dependencies) {
    std::string text = "ManifestFileVersion: 0\nHashes:\n  AssetFileHash:\n    serializedVersion: 2\n";
    text += std::string(HASH_MARKER) + hash.ToString() + "\n";
    text += "Assets:\n";
    for (const auto& path : assetPaths) text += "- " + path + "\n";
    // Written even when there are no dependencies, because GetMinimal returns nothing without this
    // end marker.
    text += "Dependencies:";
    text += dependencies.empty() ? " []\n" : "\n";
    for (const auto& dep : dependencies) text += "- " + dep + "\n";
    return text;
}

}  // namespace Quorvane
