#include "backends/web/WavLength.h"

#include <algorithm>
#include <cstdint>

namespace Quorvane {
namespace {

uint32_t Little32(std::string_view bytes, std::size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

std::optional<float> WavSeconds(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
    uint32_t bytesPerSecond = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = Little32(bytes, at + 4);
        if (id == "fmt ") {
            if (size < 16 || at + 8 + 16 > bytes.size()) return std::nullopt;
            bytesPerSecond = Little32(bytes, at + 8 + 8);
        } else if (id == "data") {
            if (bytesPerSecond == 0) return std::nullopt;
            // the length the header declares, in the same arithmetic as the headless backend's
            // recording device, so that a script plays the same frames in the page
            return static_cast<float>(size) / static_cast<float>(bytesPerSecond);
        }
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return std::nullopt;
}

}  // namespace Quorvane
