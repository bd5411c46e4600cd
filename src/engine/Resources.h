#pragma once
// Built-in content by path, relative to the content folder (see Paths::ContentDir).
// Paths may use '\' or '/' and may leave out the extension (".json", ".txt" are tried).
// Paths that climb out of the content folder are refused.
#include <filesystem>
#include <optional>
#include <string>

namespace Quorvane::Resources {

std::optional<std::filesystem::path> Locate(const std::string& path);
std::optional<std::string> LoadText(const std::string& path);

}  // namespace Quorvane::Resources
