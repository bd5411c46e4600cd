#pragma once
// `match3 --edit FILE`: the level editor in the window (the file is made when it does not exist),
// or headless with --screenshot to save a frame of it (--runs N first plays an estimate of N games
// per bot and waits for it). Returns the exit status.
#include <cstdint>
#include <functional>
#include <string>

namespace Quorvane::App {
struct CommandLine;
}

namespace Quorvane::Editor {

class LevelEditor;

int RunEditor(const App::CommandLine& options);

// What a frame of the editor's window shows, for a caller that watches or drives it (tests feed
// the window SDL events between frames).
struct EditorWindowFrame {
    int frame = 0;
    bool playing = false;  // a level started with Play is on screen
    std::string status;    // the editor's status line
    uint32_t windowId = 0;  // the SDL window's
};

// RunEditor's window, with `beforeFrame` (may be empty) called before each frame. Returns the exit
// status.
int RunEditorWindow(const App::CommandLine& options, LevelEditor editor,
                    const std::function<void(const EditorWindowFrame&)>& beforeFrame);

}  // namespace Quorvane::Editor
