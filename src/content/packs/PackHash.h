#pragma once
// The 128-bit hash that names one version of a content pack: the MD5 of the pack's bytes,
// written as 32 lower-case hexadecimal digits in the index and in the pack's manifest.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quorvane {

struct PackHash {
    std::array<uint8_t, 16> bytes{};

    bool IsZero() const;
    std::string ToString() const;
    // Exactly 32 hexadecimal digits (either case); none otherwise.
    static std::optional<PackHash> Parse(std::string_view text);
    static PackHash Of(std::string_view data);

    bool operator==(const PackHash&) const = default;
};

}  // namespace Quorvane
