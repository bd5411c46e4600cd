#pragma once
// The container of a content pack: a zip archive whose entries are the pack's assets, by path.
// Opening reads and checks every entry (sizes, CRCs) at once, so a pack that opens is whole;
// a truncated or damaged pack does not open. Assets are found by name: the file name of an
// entry up to its first ".", as the manifests name them.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvane {

class PackArchive {
public:
    // Limits on what a pack may unpack to, so a hostile pack cannot exhaust memory.
    static constexpr std::size_t MAX_ENTRIES = 4096;
    static constexpr std::size_t MAX_TOTAL_BYTES = std::size_t(256) << 20;

    // The archive in `bytes`; none, with `error` saying why, when it is not a whole zip archive.
    static std::optional<PackArchive> Open(std::string_view bytes, std::string& error);

    // Entry paths in archive order.
    const std::vector<std::string>& paths() const { return paths_; }
    // The bytes of the entry at that path, or null.
    const std::string* Entry(std::string_view path) const;
    // The first entry whose asset name (file name up to the first ".") is `assetName`, or null.
    const std::string* FindAsset(std::string_view assetName, std::string* pathOut = nullptr) const;

    static std::string AssetName(std::string_view path);

    // A zip archive of the given entries, stored in order with a fixed time stamp, so the same
    // entries always make the same bytes (and the same hash). Throws on failure.
    static std::string Build(const std::vector<std::pair<std::string, std::string>>& entries);

private:
    std::vector<std::string> paths_;
    std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace Quorvane
