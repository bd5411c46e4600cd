/*
 * Maps layer numbers to names in one table of 32 entries shared by the whole process, not kept per
 * engine.
 */
#include "engine/Layers.h"

#include <array>

namespace Quorvane::Layers {
namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

void Define(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) names()[static_cast<std::size_t>(layer)] = name;
}

int NameToLayer(const std::string& name) {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    // If two layers share a name, the lower number wins.
    for (std::size_t i = 0; i < 32; ++i)
        if (names()[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? names()[static_cast<std::size_t>(layer)] : "";
}

}  // namespace Quorvane::Layers
