/*
 * Keeps one list of layer names per engine; a name's position in it is its sort order.
 */
#include "engine/SortingLayers.h"

#include "engine/Engine.h"

namespace Quorvane::SortingLayers {
namespace {
struct LayerTable {
    std::vector<std::string> names{"Default"};
};

std::vector<std::string>& layers() {
    return Engine::current().Part<LayerTable>().names;
}
}  // namespace

void Define(const std::vector<std::string>& names) {
    auto& l = layers();
    // Drops earlier layers, so defining "Back", "Default", "Front" gives Back order 1 and Front
    // order 2.
    l.assign(1, "Default");
    for (auto& n : names)
        if (n != "Default") l.push_back(n);
}

int Order(const std::string& name) {
    auto& l = layers();
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    return 0;
}

}  // namespace Quorvane::SortingLayers
