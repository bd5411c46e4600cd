#pragma once
// The whole game's part of a state record: the active scene, the player's record, and what the
// lobby or the loader shows.
#include "app/headless/Trace.h"

namespace Quorvane::App {

void AddGameState(Trace::Record& record);

}  // namespace Quorvane::App
