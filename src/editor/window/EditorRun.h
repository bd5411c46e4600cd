#pragma once
// `match3 --edit FILE`: the level editor in the window (the file is made when it does not exist),
// or headless with --screenshot to save a frame of it (--runs N first plays an estimate of N games
// per bot and waits for it). Returns the exit status.
namespace Quorvane::App {
struct CommandLine;
}

namespace Quorvane::Editor {

int RunEditor(const App::CommandLine& options);

}  // namespace Quorvane::Editor
