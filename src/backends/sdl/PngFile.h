#pragma once
// Frames saved as PNG files, through cairo's PNG writer.
#include <SDL.h>

#include <filesystem>
#include <string>

namespace Quorvane {

// Writes a surface of any pixel format; false, with the reason in `error`, on failure.
bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

}  // namespace Quorvane
