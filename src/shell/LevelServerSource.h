#pragma once
// Levels from a level server instead of the built-in folder: a designer points the game at the
// server that holds the levels being worked on (match3 --level-server URL) and plays them in the
// lobby as a player would. Each level is asked for with the "load" web command when the player
// starts it, and checked as a built-in document is before the level is built.
#include <string>

namespace Quorvane::LevelServerSource {

// Makes DataManager ask the server at `url` for its levels. Empty when the address may be used,
// else why not (plain HTTP to another machine, a malformed address).
std::string Use(const std::string& url);

// A level has been asked for and its answer has not come yet. Headless runs step frames far faster
// than real time; while this holds they give the network real time between frames, so a script
// meets the answer after about as many frames as a player would.
bool Waiting();

}  // namespace Quorvane::LevelServerSource
