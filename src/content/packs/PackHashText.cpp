// A pack hash as text and back: everything of PackHash that needs no digest library, so builds
// without OpenSSL (the browser's) share it.
#include "content/packs/PackHash.h"

namespace Quorvane {

bool PackHash::IsZero() const {
    for (uint8_t b : bytes)
        if (b) return false;
    return true;
}

std::string PackHash::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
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
