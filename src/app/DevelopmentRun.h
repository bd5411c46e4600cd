#pragma once
// A development run (--dev): the machine counts as a developer's, so the run writes its log
// file, and the debug overlay with its cheats lies over the game in a window.
#include "app/CommandLine.h"

namespace Quorvane::App {

// The version the overlay's status line shows.
inline constexpr const char* kDevelopmentVersion = "1.0.0";

// Before anything logs: marks the build a development build when the run asks for one.
void MarkDevelopmentRun(const CommandLine& options);
// Once the engine runs: the overlay, when the run is a development run.
void InstallDevelopmentTools(const CommandLine& options);

}  // namespace Quorvane::App
