#pragma once
// Reading a level document file before anything parses it: the path must name a regular file
// (not a directory, a pipe or a device, which could block or never end) of at most
// kMaxLevelFileBytes. Level documents are a few kilobytes; the limit keeps a wrong path from
// filling memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Quorvane {

inline constexpr std::uintmax_t kMaxLevelFileBytes = 1024 * 1024;

struct LevelFileRead {
    std::optional<std::string> text;
    std::string error;  // when there is no text: why, naming the file
};

LevelFileRead ReadLevelFile(const std::filesystem::path& file);

}  // namespace Quorvane
