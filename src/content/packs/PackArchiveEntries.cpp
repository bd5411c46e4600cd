// What an opened archive answers of its entries: everything of PackArchive that needs no zip
// library, so builds without libzip (the browser's) share it.
#include "content/packs/PackArchive.h"

namespace Quorvane {

std::string PackArchive::AssetName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(file.substr(0, file.find('.')));
}

const std::string* PackArchive::Entry(std::string_view path) const {
    auto it = entries_.find(path);
    return it == entries_.end() ? nullptr : &it->second;
}

const std::string* PackArchive::FindAsset(std::string_view assetName, std::string* pathOut) const {
    for (const auto& path : paths_)
        if (AssetName(path) == assetName) {
            if (pathOut) *pathOut = path;
            return Entry(path);
        }
    return nullptr;
}

}  // namespace Quorvane
