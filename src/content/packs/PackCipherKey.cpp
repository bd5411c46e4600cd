// The cipher's key from its text: everything of PackCipher that needs no cipher library, so builds
// without OpenSSL (the browser's) check a key text as the desktop does.
#include "content/packs/PackCipher.h"

#include <cstdint>
#include <string>

namespace Quorvane {
namespace {

// Appends the UTF-16 little-endian form of one code point; false for text that is not UTF-8.
bool DecodeUtf8(std::string_view text, std::string& utf16) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0;
        std::size_t length = 0;
        if (c < 0x80) cp = c, length = 1;
        else if ((c & 0xe0) == 0xc0) cp = c & 0x1f, length = 2;
        else if ((c & 0xf0) == 0xe0) cp = c & 0x0f, length = 3;
        else if ((c & 0xf8) == 0xf0) cp = c & 0x07, length = 4;
        else return false;
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (n & 0x3f);
        }
        i += length;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            const uint32_t hi = 0xd800 + (cp >> 10), lo = 0xdc00 + (cp & 0x3ff);
            utf16 += static_cast<char>(hi & 0xff), utf16 += static_cast<char>(hi >> 8);
            utf16 += static_cast<char>(lo & 0xff), utf16 += static_cast<char>(lo >> 8);
        } else {
            utf16 += static_cast<char>(cp & 0xff), utf16 += static_cast<char>(cp >> 8);
        }
    }
    return true;
}

}  // namespace

std::optional<PackCipher::Key> PackCipher::KeyFromText(std::string_view text, std::string& error) {
    std::string bytes;
    if (!DecodeUtf8(text, bytes)) {
        error = "the key text is not UTF-8";
        return std::nullopt;
    }
    Key key{};
    if (bytes.size() != key.size()) {
        error = "the key text gives " + std::to_string(bytes.size()) +
                " bytes in UTF-16; the cipher needs 16 (8 characters)";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(bytes[i]);
    return key;
}

}  // namespace Quorvane
