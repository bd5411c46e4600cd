// Content packs arrive over HTTP, which the browser build does not have (OfflineNetwork.cpp), so
// it ships without the zip, AES and MD5 libraries that open, store and check them: no pack can
// be opened or read here, and the loaders report that as they report a damaged pack.
#include "content/packs/PackArchive.h"
#include "content/packs/PackCipher.h"
#include "content/packs/PackHash.h"

#include <stdexcept>

namespace Quorvane {
namespace {

constexpr const char* kNoPacks = "content packs are not part of the browser build";

}  // namespace

// --- archives
std::optional<PackArchive> PackArchive::Open(std::string_view, std::string& error) {
    error = kNoPacks;
    return std::nullopt;
}

std::string PackArchive::Build(const std::vector<std::pair<std::string, std::string>>&) {
    throw std::runtime_error(kNoPacks);
}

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

// --- the stored packs' cipher: the key is still checked as on the desktop
std::optional<PackCipher::Key> PackCipher::KeyFromText(std::string_view text, std::string& error) {
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        const int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            error = "the key text is not UTF-8";
            return std::nullopt;
        }
        uint32_t cp = length == 1 ? b : b & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xc0) != 0x80) {
                error = "the key text is not UTF-8";
                return std::nullopt;
            }
            cp = (cp << 6) | (c & 0x3f);
        }
        if (cp >= 0x10000) {
            units += static_cast<char16_t>(0xd800 + ((cp - 0x10000) >> 10));
            units += static_cast<char16_t>(0xdc00 + ((cp - 0x10000) & 0x3ff));
        } else {
            units += static_cast<char16_t>(cp);
        }
        i += static_cast<std::size_t>(length);
    }
    Key key{};
    if (units.size() * 2 != key.size()) {
        error = "the key text gives " + std::to_string(units.size() * 2) +
                " bytes in UTF-16; the cipher needs 16 (8 characters)";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        key[2 * i] = static_cast<uint8_t>(units[i] & 0xff);
        key[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
    return key;
}

std::string PackCipher::Encrypt(const Key&, std::string_view) {
    throw std::runtime_error(kNoPacks);
}

std::optional<std::string> PackCipher::Decrypt(const Key&, std::string_view, std::string& error) {
    error = kNoPacks;
    return std::nullopt;
}

// --- hashes: no pack is ever checked, so none is ever computed
PackHash PackHash::Of(std::string_view) {
    throw std::runtime_error(kNoPacks);
}

bool PackHash::IsZero() const {
    for (uint8_t b : bytes)
        if (b) return false;
    return true;
}

std::string PackHash::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::optional<PackHash> PackHash::Parse(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    PackHash hash;
    for (std::size_t i = 0; i < 16; ++i) {
        const int hi = digit(text[2 * i]), lo = digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        hash.bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return hash;
}

}  // namespace Quorvane
