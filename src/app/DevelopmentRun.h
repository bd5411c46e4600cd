#pragma once
// A development run (--dev): the machine counts as a developer's, so the run writes its log
// file, and the debug overlay with its cheats lies over the game in a window.
#include "app/CommandLine.h"

namespace Quorvane::App {

// Before anything logs: marks the build a development build when the run asks for one.
void MarkDevelopmentRun(const CommandLine& options);
// Once the engine runs: the overlay, when the run is a development run (a window run, a level
// or the showcase, or the whole game, in a window or headless). Its status line shows the
// configuration's development version, GameConfig::DEV_VERSION.
void InstallDevelopmentTools(const CommandLine& options);

}  // namespace Quorvane::App
