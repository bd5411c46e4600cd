// The window library's entry point (see app/WindowLibrary.h): the SDL backend, the offscreen
// frames, the editor's window and the report's chart behind the table the executable asks for.
#include <filesystem>
#include <memory>
#include <utility>

#include "app/WindowLibrary.h"
#include "app/headless/DifficultyChart.h"
#include "backends/sdl/LostDisplay.h"
#include "backends/sdl/OffscreenRenderer.h"
#include "backends/sdl/SdlBackend.h"
#include "editor/window/EditorRun.h"

namespace Quorvane::App {
namespace {

std::unique_ptr<Backend> CreateWindow(bool remembered) {
    SdlWindowSettings settings;
    settings.remembered = remembered;
    return SdlBackend::Create(settings);
}

// The cast is unchecked, here and in ScreenshotWritten: the window passed in must be one that
// CreateWindow made.
void RequestScreenshot(Backend& window, const std::filesystem::path& file) {
    static_cast<SdlBackend&>(window).RequestScreenshot(file);
}

bool ScreenshotWritten(const Backend& window) {
    return static_cast<const SdlBackend&>(window).screenshotWritten();
}

std::unique_ptr<Renderer> CreateOffscreenFrame(Size2i screen) {
    auto frame = std::make_unique<OffscreenRenderer>(screen);
    // A frame whose software renderer could not be made is destroyed here, so the caller tests for
    // null and never needs ok().
    if (!frame->ok()) return nullptr;
    return frame;
}

// Takes only a frame from CreateOffscreenFrame, as the cast to OffscreenRenderer is not checked
// either.
bool SaveOffscreenFrame(const Renderer& frame, const std::filesystem::path& file) {
    return static_cast<const OffscreenRenderer&>(frame).SavePng(file);
}

// Entries are matched to the table's fields by position, so their order must follow the
// declaration in app/WindowLibrary.h.
constexpr WindowLibrary kLibrary{CreateWindow,         RequestScreenshot,  ScreenshotWritten,
                                 CreateOffscreenFrame, SaveOffscreenFrame, Editor::RunEditor,
                                 DrawDifficultyChart,  LostDisplay::SetLastWords};

}  // namespace
}  // namespace Quorvane::App

// C linkage keeps the symbol's name unmangled, so it can be looked up by that plain name. The
// table is static: the pointer holds while the library stays loaded, and the caller must not free
// it.
extern "C" [[gnu::visibility("default")]] const Quorvane::App::WindowLibrary* QuorvaneWindowLibrary() {
    return &Quorvane::App::kLibrary;
}
