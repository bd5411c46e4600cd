// match3: the game in a window, or headless for tests, bots and replays.
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "app/CheckLevel.h"
#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/FixedStepBackend.h"
#include "app/LevelSession.h"
#include "app/PlayRecorder.h"
#include "app/Showcase.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "framework/FrameworkHooks.h"
#ifdef QUORVANE_HAVE_SDL
#include "backends/sdl/OffscreenRenderer.h"
#include "backends/sdl/SdlBackend.h"
#endif

namespace {
using namespace Quorvane;

// What the run plays: a level document given on the command line, read before anything starts.
struct RunContent {
    std::optional<PacketGameInfo> level;
};

EngineSettings SettingsFor(const App::CommandLine& options) {
    EngineSettings settings;
    if (options.seed) settings.seed = *options.seed;
    return settings;
}

// What the run shows before its first frame; the level session, when the run plays a level.
std::unique_ptr<App::LevelSession> BuildFirstScene(const App::CommandLine& options, const RunContent& content,
                                                   bool quitWhenLeft) {
    FrameworkHooks::Install();
    if (options.showcase) App::LoadShowcase();
    if (!content.level) return nullptr;
    App::LevelSessionOptions sessionOptions;
    sessionOptions.quitWhenLeft = quitWhenLeft;
    auto session = std::make_unique<App::LevelSession>(*content.level, sessionOptions);
    session->Start();
    return session;
}

#ifdef QUORVANE_HAVE_SDL
// The built-in level document of a level number, when there is one and it is well formed.
std::optional<PacketGameInfo> BuiltInLevel(int number) {
    auto file = Resources::Locate("LevelJson/" + std::to_string(number));
    if (!file) return std::nullopt;
    App::LevelDocumentRead read = App::LevelSession::ReadDocument(*file);
    return read.document;
}
#endif

void ReportLevel(const App::LevelSession& session) {
    std::printf("level %s at frame %lld\n", session.StageText().c_str(),
                static_cast<long long>(Time::frameCount()));
}

int RunHeadless(const App::CommandLine& options, const RunContent& content) {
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
    Engine::Start(std::move(backend), SettingsFor(options));
    std::unique_ptr<App::LevelSession> session = BuildFirstScene(options, content, false);
    int frames = options.frames;
    if (frames < 0 && session) frames = App::kDefaultLevelFrames;
    if (frames < 0)
        frames = options.screenshot.empty() ? App::kDefaultHeadlessFrames : App::kScreenshotFrames;
    // A level without a script runs until it waits for a player at one of its ends.
    for (int i = 0; i < frames && !Engine::quitRequested() && !(session && session->AtEnd()); ++i)
        Engine::RunFrame();
    if (session) ReportLevel(*session);
    bool saved = true;
#ifdef QUORVANE_HAVE_SDL
    if (frame) saved = frame->SavePng(options.screenshot);
#endif
    session.reset();
    Engine::Shutdown();
    return saved ? 0 : 1;
}

int RunWindow(const App::CommandLine& options, const RunContent& content) {
#ifdef QUORVANE_HAVE_SDL
    auto window = SdlBackend::Create();
    if (!window) return 1;  // the reason is logged
    SdlBackend* backend = window.get();
    // A recorded game runs on the headless step so that its script replays frame for frame.
    std::unique_ptr<Backend> driver = std::move(window);
    if (!options.record.empty()) driver = std::make_unique<App::FixedStepBackend>(std::move(driver));
    Engine::Start(std::move(driver), SettingsFor(options));
    std::unique_ptr<App::PlayRecorder> recorder;
    if (!options.record.empty()) {
        recorder = std::make_unique<App::PlayRecorder>(options.seed.value_or(App::kDefaultSeed),
                                                       options.level.string());
        recorder->Begin();
    }
    // Without a level or the showcase, the window plays the built-in levels in order.
    const bool tour = !content.level && !options.showcase;
    int tourLevel = 1;
    RunContent shown = content;
    if (tour) shown.level = BuiltInLevel(tourLevel);
    std::unique_ptr<App::LevelSession> session = BuildFirstScene(options, shown, !tour);
    int frames = options.frames;
    if (frames < 0 && !options.screenshot.empty()) frames = App::kScreenshotFrames;
    for (int i = 0; (frames < 0 || i < frames) && !Engine::quitRequested(); ++i) {
        if (!options.screenshot.empty() && i == frames - 1) backend->RequestScreenshot(options.screenshot);
        Engine::RunFrame();
        if (tour && session && session->stage() == App::LevelSession::Stage::Left) {
            // A cleared level moves on to the next one (back to the first after the last);
            // a failed or abandoned one is played again.
            if (session->leftWith() == SceneParamData::State::CLEAR)
                tourLevel = BuiltInLevel(tourLevel + 1) ? tourLevel + 1 : 1;
            session.reset();
            if (auto next = BuiltInLevel(tourLevel)) {
                session = std::make_unique<App::LevelSession>(*next);
                session->Start();
            }
        }
    }
    bool saved = options.screenshot.empty() || backend->screenshotWritten();
    if (recorder) {
        std::string error;
        if (recorder->Save(options.record, error)) {
            std::printf("recorded to %s\n", options.record.string().c_str());
        } else {
            std::fprintf(stderr, "match3: %s\n", error.c_str());
            saved = false;
        }
        recorder.reset();
    }
    if (session) ReportLevel(*session);
    session.reset();
    Engine::Shutdown();
    return saved ? 0 : 1;
#else
    (void)options;
    (void)content;
    std::fprintf(stderr, "match3: this build has no window; run with --headless\n");
    return 1;
#endif
}

int Main(int argc, char** argv) {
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
    if (!options.checkLevels.empty()) return App::CheckLevelFiles(options.checkLevels, std::cout);
    RunContent content;
    if (!options.level.empty()) {
        // A refused document is bad input: it is named and the run never starts.
        App::LevelDocumentRead read = App::LevelSession::ReadDocument(options.level);
        if (!read.document) {
            std::fprintf(stderr, "match3: %s\n", read.error.c_str());
            return 2;
        }
        content.level = std::move(read.document);
    }
    // A script, a trace or a bot: the level is played headless by App::RunHeadlessMain.
    if (!options.script.empty() || !options.trace.empty() || !options.bot.empty() || options.runs > 0) {
        if (!options.headless || !content.level) {
            std::fprintf(stderr, "match3: --script, --trace, --bot and --runs need --headless and --level\n");
            return 2;
        }
        return App::RunHeadlessMain(options, *content.level, std::cin, std::cout, std::cerr);
    }
    if (!options.record.empty() && (options.headless || !content.level)) {
        std::fprintf(stderr, "match3: --record needs --level and a window\n");
        return 2;
    }
    return options.headless ? RunHeadless(options, content) : RunWindow(options, content);
}

// What a run printed must have reached its reader: a full disk or a closed pipe on standard output
// is a failed run, not a quiet success.
bool StandardOutputWritten() {
    std::cout.flush();
    const bool streamOk = static_cast<bool>(std::cout);
    const bool fileOk = std::fflush(stdout) == 0 && !std::ferror(stdout);
    return streamOk && fileOk;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    try {
        status = Main(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "match3: out of memory\n");
        return 1;
    }
    if (!StandardOutputWritten()) {
        std::fprintf(stderr, "match3: could not write to standard output\n");
        return 1;
    }
    return status;
}
