/*
 * Finds content files under the content folder and reads them whole; a refused, missing or
 * unreadable file gives an empty optional.
 */
#include "engine/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/Paths.h"

namespace Quorvane::Resources {

std::optional<std::filesystem::path> Locate(const std::string& path) {
    std::string normal = path;
    for (char& c : normal)
        if (c == '\\') c = '/';
    std::filesystem::path relative(normal);
    if (normal.empty() || relative.is_absolute()) return std::nullopt;
    for (auto& part : relative)
        if (part == "..") return std::nullopt;
    const auto base = Paths::ContentDir();
    // Extensions are appended, not replaced: "a/b" tries "a/b", "a/b.json", then "a/b.txt", and
    // the first regular file wins.
    for (const char* ext : {"", ".json", ".txt"}) {
        auto candidate = base / (normal + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> LoadText(const std::string& path) {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    // Binary mode keeps line endings as stored.
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Quorvane::Resources
