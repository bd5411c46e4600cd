#pragma once
// The cipher of the packs stored on the device: AES-128 in CBC mode with PKCS#7 padding. Key
// and initialisation vector are both the UTF-16 little-endian bytes of a key text, so the text
// must be 8 characters of the basic plane (16 bytes); any other text is refused. Packs stored
// with one key cannot be read with another.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvane {

class PackCipher {
public:
    using Key = std::array<uint8_t, 16>;

    // The key of a UTF-8 key text; none, with `error` saying why, unless its UTF-16 form is
    // exactly 16 bytes.
    static std::optional<Key> KeyFromText(std::string_view keyText, std::string& error);

    static std::string Encrypt(const Key& key, std::string_view plain);
    // None, with `error` set, when the data is not a whole number of blocks or its padding is
    // wrong (a damaged file or another key).
    static std::optional<std::string> Decrypt(const Key& key, std::string_view cipher, std::string& error);
};

}  // namespace Quorvane
