/*
 * Builds pack addresses, reads the hash out of a pack's text manifest and decides which
 * server-given names may become file names. The functions keep no state and work on their
 * arguments alone. A manifest without a usable hash gives the zero hash rather than an error,
 * while a refused name comes with a reason.
 */
#include "content/packs/AssetBundleUtility.h"

namespace Quorvane {
namespace {

// The four leading spaces are part of the match, so an unindented "Hash: " line is passed over.
constexpr std::string_view HASH_MARKER = "    Hash: ";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view TrimSlashes(std::string_view s) {
    while (!s.empty() && s.back() == '/') s.remove_suffix(1);
    return s;
}

}  // namespace

// For example "base//", "7", "JsonData" and "Android" give "base/7/AssetBundle/JsonData/Android/";
// the closing slash lets a file name be appended directly.
std::string AssetBundleUtility::GetURL(std::string_view base, std::string_view version, std::string_view type,
                                       std::string_view platform) {
    std::string url(TrimSlashes(base));
    url += "/";
    url += version;
    url += "/AssetBundle/";
    url += type;
    url += "/";
    url += platform;
    url += "/";
    return url;
}

std::string AssetBundleUtility::GetDevelopmentURL(std::string_view folder, std::string_view version,
                                                  std::string_view platform) {
    // Blanks go first, since a trailing one would hide the slash that GetURL strips.
    return GetURL(Trim(folder), version, JSON_DATA, platform);
}

PackHash AssetBundleUtility::GetAssetBundleHash(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        const std::size_t at = line.find(HASH_MARKER);
        if (at != std::string_view::npos) {
            // Text before the marker is kept, so it must be blank for the hash to parse. The first
            // marker line decides: if it is malformed, later ones are not tried.
            std::string rest(line.substr(0, at));
            rest += line.substr(at + HASH_MARKER.size());
            if (auto hash = PackHash::Parse(Trim(rest))) return *hash;
            return {};
        }
        start = end + 1;
    }
    return {};
}

bool AssetBundleUtility::IsSafePackName(std::string_view name, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (name.empty()) return refuse("the name is empty");
    if (name == ".") return refuse("the name is the folder itself");
    if (name.find("..") != std::string_view::npos) return refuse("the name holds \"..\"");
    for (char c : name) {
        if (c == '/') return refuse("the name holds \"/\"");
        if (c == '\\') return refuse("the name holds \"\\\"");
        if (c == '\0') return refuse("the name holds a NUL");
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
        // and pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return refuse("the name holds a control character");
    }
    if (name.size() >= 2 && name[1] == ':') return refuse("the name is an absolute path");
    // "<pack>.manifest" is the stored manifest of "<pack>"
    if (name.ends_with(MANIFEST_EXTENSION)) return refuse("the name ends in \".manifest\"");
    return true;
}

std::string AssetBundleUtility::GetEditorLocalPath(std::string_view version) {
    return "QuorvaneProject/WorkAssets/Table/v" + std::string(version) + "/json/";
}

}  // namespace Quorvane
