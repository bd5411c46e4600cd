#pragma once
// What only a window, or a picture of one, needs: the SDL window backend, the offscreen frame a
// headless screenshot is drawn into, the level editor's window and the difficulty report's chart. They are built into a library of
// their own (libquorvane_window.so, beside the executable) that a run loads the first time it asks
// for one of them, so a headless run without a screenshot never loads SDL, its mixer and fonts,
// librsvg or cairo. The library takes everything else (the engine, the game, the editor's model)
// from the executable, so both share one engine.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/headless/DifficultyReport.h"
#include "platform/Backend.h"
#include "platform/Math.h"
#include "platform/Renderer.h"

namespace Quorvane::App {

struct CommandLine;

struct WindowLibrary {
    // The game's window; null when it cannot be opened (the reason is logged). A remembered
    // window opens at the size and fullscreen state the player last closed it in.
    std::unique_ptr<Backend> (*createWindow)(bool remembered);
    // Asks the window to write its next frame to `file` as PNG, and whether it has.
    void (*requestScreenshot)(Backend& window, const std::filesystem::path& file);
    bool (*screenshotWritten)(const Backend& window);
    // A frame of `screen` logical pixels drawn in memory, for a headless screenshot; null when the
    // software renderer cannot be made.
    std::unique_ptr<Renderer> (*createOffscreenFrame)(Size2i screen);
    // The last frame drawn into such a frame, as a PNG file; false (with an error logged) on failure.
    bool (*saveOffscreenFrame)(const Renderer& frame, const std::filesystem::path& file);
    // `match3 --edit FILE` (see editor/window/EditorRun.h): the exit status.
    int (*runEditor)(const CommandLine& options);
    // The difficulty report's chart (app/headless/DifficultyChart.h), drawn with cairo.
    DrawChart drawDifficultyChart;
    // What a window run keeps should its display go away (backends/sdl/LostDisplay.h); an empty
    // function keeps nothing.
    void (*setLastWords)(std::function<void()> lastWords);
};

// The name of the library's file and of the function it exports, which returns its WindowLibrary.
inline constexpr const char* kWindowLibraryFile = "libquorvane_window.so";
inline constexpr const char* kWindowLibraryEntry = "QuorvaneWindowLibrary";

// The library beside the executable, loaded on the first call and kept for the rest of the run;
// null when it cannot be loaded (this build has none, or the file is missing or broken), with the
// reason in `error`.
const WindowLibrary* LoadWindowLibrary(std::string& error);

}  // namespace Quorvane::App
