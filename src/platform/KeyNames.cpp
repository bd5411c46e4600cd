/*
 * Translates between keys and their names through one table indexed by the enum's value, so the
 * table must keep the order of Key.
 */
#include <array>

#include "platform/Input.h"

namespace Quorvane {
namespace {

// In the order of Key.
constexpr std::array<std::string_view, kKeyCount> kNames = {"Left",   "Right",  "Up",  "Down", "Space",
                                                            "Return", "Escape", "Tab", "F11"};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A value outside the table gives an empty name instead of a read past its end.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace Quorvane
