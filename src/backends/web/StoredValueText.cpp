/*
 * Turns a stored value into tagged text and back. Encode picks the tag from the value's type, and
 * for strings from whether the bytes are plain UTF-8; Decode reads the tag and accepts a number or
 * hex body only when the whole of it parses. The two must change together, since entries already
 * stored are read by the same tags.
 */
#include "backends/web/StoredValueText.h"

#include <charconv>
#include <cstdio>

#include "platform/FloatText.h"

namespace Quorvane {
namespace {

// True when `text` is well-formed UTF-8 without NUL, which the browser keeps as it is.
bool IsPlainUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (b == 0) return false;
        // The lead byte's high bits tell the length of the sequence; 0 marks a byte that cannot
        // start one, such as a stray continuation byte.
        const int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
        // The mask drops the length bits: E2 82 AC has length 3, so 0xe2 & 0x0f leaves 2, and the
        // two following bytes bring it to 0x20ac.
        uint32_t cp = length == 1 ? b : b & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3f);
        }
        // overlong forms, surrogates and code points past Unicode are not UTF-8
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length: C0 80 decodes to 0, below the 0x80 a two-byte form must
        // reach, and is refused.
        if (cp < kSmallest[length] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Takes lower-case digits only, the form Encode writes; -1 stands for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string StoredValueText::Encode(const StoredValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        // nine significant digits bring every float back exactly
        char buf[32];
        std::snprintf(buf, sizeof(buf), "%.9g", static_cast<double>(*f));
        return std::string("f:") + buf;
    }
    const std::string& s = std::get<std::string>(value);
    if (IsPlainUtf8(s)) return "s:" + s;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex = "x:";
    for (char c : s) {
        // The cast keeps a byte from 0x80 up from becoming a negative index where char is signed.
        hex += kDigits[static_cast<uint8_t>(c) >> 4];
        hex += kDigits[static_cast<uint8_t>(c) & 15];
    }
    return hex;
}

std::optional<StoredValue> StoredValueText::Decode(std::string_view text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string_view body = text.substr(2);
    switch (text[0]) {
        case 'i': {
            int value = 0;
            const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
            // A number followed by anything else, such as "12a", is refused, as is one too large
            // for an int.
            if (ec != std::errc() || end != body.data() + body.size() || body.empty()) return std::nullopt;
            return StoredValue(value);
        }
        case 'f': {
            double value = 0;
            const auto [end, ec] = FloatText::Parse(body, value);
            if (ec != std::errc() || end != body.data() + body.size() || body.empty()) return std::nullopt;
            return StoredValue(static_cast<float>(value));
        }
        case 's':
            return StoredValue(std::string(body));
        case 'x': {
            // Two digits make one byte, so an odd count means a cut or foreign entry.
            if (body.size() % 2) return std::nullopt;
            std::string bytes;
            for (std::size_t i = 0; i < body.size(); i += 2) {
                const int hi = HexDigit(body[i]), lo = HexDigit(body[i + 1]);
                if (hi < 0 || lo < 0) return std::nullopt;
                bytes += static_cast<char>(hi * 16 + lo);
            }
            return StoredValue(std::move(bytes));
        }
        default:
            return std::nullopt;
    }
}

}  // namespace Quorvane
