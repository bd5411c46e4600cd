#include "backends/web/LocalStorageKeyValueStore.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "backends/web/WebPage.h"
#include "platform/FloatText.h"

namespace Quorvane {
namespace {

// True when `text` is well-formed UTF-8 without NUL, which the browser keeps as it is.
bool IsPlainUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (b == 0) return false;
        const int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
        uint32_t cp = length == 1 ? b : b & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3f);
        }
        // overlong forms, surrogates and code points past Unicode are not UTF-8
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[length] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string KeyText(std::string_view key) {
    return std::string(key);
}

}  // namespace

std::string LocalStorageKeyValueStore::Encode(const StoredValue& value) {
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
        hex += kDigits[static_cast<uint8_t>(c) >> 4];
        hex += kDigits[static_cast<uint8_t>(c) & 15];
    }
    return hex;
}

std::optional<StoredValue> LocalStorageKeyValueStore::Decode(std::string_view text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string_view body = text.substr(2);
    switch (text[0]) {
        case 'i': {
            int value = 0;
            const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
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

std::optional<StoredValue> LocalStorageKeyValueStore::Read(std::string_view key) {
    int length = 0;
    char* text = qv_store_read(KeyText(key).c_str(), &length);
    if (!text) return std::nullopt;
    std::optional<StoredValue> value = Decode(std::string_view(text, static_cast<std::size_t>(length)));
    std::free(text);
    return value;
}

bool LocalStorageKeyValueStore::Write(std::string_view key, const StoredValue& value) {
    const std::string text = Encode(value);
    if (qv_store_write(KeyText(key).c_str(), text.data(), static_cast<int>(text.size()))) return true;
    Report("Cannot save \"" + std::string(key) + "\": the browser refused to store it (its storage is full or "
           "switched off)");
    return false;
}

bool LocalStorageKeyValueStore::DeleteKey(std::string_view key) {
    if (qv_store_delete(KeyText(key).c_str())) return true;
    Report("Cannot delete \"" + std::string(key) + "\" from the browser's storage");
    return false;
}

bool LocalStorageKeyValueStore::DeleteAll() {
    if (qv_store_delete_all()) return true;
    Report("Cannot clear the game's keys from the browser's storage");
    return false;
}

void LocalStorageKeyValueStore::Report(const std::string& message) const {
    if (errorSink_)
        errorSink_(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace Quorvane
