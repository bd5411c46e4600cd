// match3: the game in a window, or headless for tests, bots and replays.
#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/Showcase.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#ifdef QUORVANE_HAVE_SDL
#include "backends/sdl/OffscreenRenderer.h"
#include "backends/sdl/SdlBackend.h"
#endif

namespace {
using namespace Quorvane;

// What the run shows before its first frame.
void BuildFirstScene(const App::CommandLine& options) {
    if (options.showcase) App::LoadShowcase();
}

int RunHeadless(const App::CommandLine& options) {
    auto backend = std::make_unique<HeadlessBackend>();
#ifdef QUORVANE_HAVE_SDL
    OffscreenRenderer* frame = nullptr;
    if (!options.screenshot.empty()) {
        auto offscreen = std::make_unique<OffscreenRenderer>(backend->ScreenSize());
        if (!offscreen->ok()) return 1;  // the reason is logged
        frame = offscreen.get();
        backend->SetRenderer(std::move(offscreen));
    }
#else
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "match3: this build has no renderer for --screenshot\n");
        return 1;
    }
#endif
    Engine::Start(std::move(backend));
    BuildFirstScene(options);
    int frames = options.frames;
    if (frames < 0)
        frames = options.screenshot.empty() ? App::kDefaultHeadlessFrames : App::kScreenshotFrames;
    for (int i = 0; i < frames && !Engine::quitRequested(); ++i) Engine::RunFrame();
    bool saved = true;
#ifdef QUORVANE_HAVE_SDL
    if (frame) saved = frame->SavePng(options.screenshot);
#endif
    Engine::Shutdown();
    return saved ? 0 : 1;
}

int RunWindow(const App::CommandLine& options) {
#ifdef QUORVANE_HAVE_SDL
    auto window = SdlBackend::Create();
    if (!window) return 1;  // the reason is logged
    SdlBackend* backend = window.get();
    Engine::Start(std::move(window));
    BuildFirstScene(options);
    int frames = options.frames;
    if (frames < 0 && !options.screenshot.empty()) frames = App::kScreenshotFrames;
    for (int i = 0; (frames < 0 || i < frames) && !Engine::quitRequested(); ++i) {
        if (!options.screenshot.empty() && i == frames - 1) backend->RequestScreenshot(options.screenshot);
        Engine::RunFrame();
    }
    const bool saved = options.screenshot.empty() || backend->screenshotWritten();
    Engine::Shutdown();
    return saved ? 0 : 1;
#else
    (void)options;
    std::fprintf(stderr, "match3: this build has no window; run with --headless\n");
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const App::CommandLineResult parsed = App::ParseCommandLine(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "match3: %s\n%s", parsed.error.c_str(), App::CommandLineUsage().c_str());
        return 2;
    }
    const App::CommandLine& options = *parsed.options;
    if (options.help) {
        std::printf("%s", App::CommandLineUsage().c_str());
        return 0;
    }
    return options.headless ? RunHeadless(options) : RunWindow(options);
}
