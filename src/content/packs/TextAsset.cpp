/*
 * Makes shared text assets from pack bytes, which are copied so the caller's views may go, or from
 * a resource path.
 */
#include "content/packs/TextAsset.h"

#include "engine/Resources.h"

namespace Quorvane {

std::shared_ptr<TextAsset> TextAsset::FromPackEntry(std::string_view assetName, std::string_view bytes) {
    return std::make_shared<TextAsset>(TextAsset{std::string(assetName), std::string(bytes)});
}

std::shared_ptr<TextAsset> TextAsset::FromResource(const std::string& path) {
    auto text = Resources::LoadText(path);
    if (!text) return nullptr;
    // Either slash ends a folder: "data/goals.txt" is named "goals.txt".
    const std::size_t slash = path.find_last_of("/\\");
    return std::make_shared<TextAsset>(
        TextAsset{slash == std::string::npos ? path : path.substr(slash + 1), std::move(*text)});
}

}  // namespace Quorvane
