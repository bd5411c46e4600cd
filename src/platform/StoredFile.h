#pragma once
// Files of the device folder. A file is written whole to a temporary file beside it, flushed
// to the disk and renamed over the old one, so a crash leaves either the old file or the new
// one. Listing and deleting never follow a symbolic link: a link is listed and deleted as
// itself, and what it points to is never touched.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvane::StoredFile {

// False, with `error` set, when the file could not be written; the old file is then unchanged.
bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);
// The whole file; none, with `error` set, when it is missing or unreadable.
std::optional<std::string> Read(const std::filesystem::path& path, std::string& error);
// A regular file (not a link, not a folder) at that path.
bool IsRegularFile(const std::filesystem::path& path);
// Every file and link below `folder`, by its path relative to it ("a", "sub/b"), without entering
// linked folders.
std::vector<std::string> ListFiles(const std::filesystem::path& folder);
// Deletes the file or link `relative` below `folder`; false, with `error`, when it could not.
bool Delete(const std::filesystem::path& folder, const std::string& relative, std::string& error);

}  // namespace Quorvane::StoredFile
