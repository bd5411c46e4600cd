#include "engine/SortingLayers.h"

namespace Quorvane::SortingLayers {
namespace {
std::vector<std::string>& layers() {
    static std::vector<std::string> l{"Default"};
    return l;
}
}  // namespace

void Define(const std::vector<std::string>& names) {
    auto& l = layers();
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
