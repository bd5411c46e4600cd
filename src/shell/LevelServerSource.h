#pragma once
// Levels from a level server instead of the built-in folder: a designer points the game at the
// server that holds the levels being worked on (match3 --level-server URL) and plays them in the
// lobby as a player would. Each level is asked for with the "load" web command when the player
// starts it, and checked as a built-in document is before the level is built. While a level is
// asked for, NetworkActivity::Waiting() holds.
#include <string>

namespace Quorvane::LevelServerSource {

// Makes DataManager ask the server at `url` for its levels. Empty when the address may be used,
// else why not (plain HTTP to another machine, a malformed address).
std::string Use(const std::string& url);

}  // namespace Quorvane::LevelServerSource
