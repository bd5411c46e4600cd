#pragma once
// Named object layers (0..31), which cameras select with their culling masks.
// "Default" is layer 0; unknown names give -1.
#include <string>

namespace Quorvane::Layers {

void Define(int layer, const std::string& name);
int NameToLayer(const std::string& name);
std::string LayerToName(int layer);

}  // namespace Quorvane::Layers
