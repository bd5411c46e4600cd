#pragma once
// Named sorting layers, drawn in the order they were defined; "Default" is always first.
// Unknown names sort with "Default". Each engine has its own layers, "Default" alone until
// its game defines them.
#include <string>
#include <vector>

namespace Quorvane::SortingLayers {

void Define(const std::vector<std::string>& namesInDrawOrder);
int Order(const std::string& name);

}  // namespace Quorvane::SortingLayers
