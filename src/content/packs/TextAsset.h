#pragma once
// A text asset handed out by the content-pack loader: a data table or any other text, read
// from a pack in memory or from the built-in content folder. Asset types of the loader's
// lookups provide the two factories below.
#include <memory>
#include <string>
#include <string_view>

namespace Quorvane {

struct TextAsset {
    std::string name;
    std::string text;

    static std::shared_ptr<TextAsset> FromPackEntry(std::string_view assetName, std::string_view bytes);
    // The built-in text resource at that path (see Resources), or null.
    static std::shared_ptr<TextAsset> FromResource(const std::string& path);
};

}  // namespace Quorvane
