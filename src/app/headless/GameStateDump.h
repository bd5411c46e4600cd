#pragma once
// The whole game's part of a state record: the active scene, the player's record, what the
// lobby or the loader shows, and the button the keys' focus is on.
#include "app/headless/Trace.h"

namespace Quorvane::App {

void AddGameState(Trace::Record& record);

}  // namespace Quorvane::App
