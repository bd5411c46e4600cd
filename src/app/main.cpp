// match3: the game in a window, or headless for tests, bots and replays.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <string>

#include "app/CommandLine.h"
#include "app/DevelopmentRun.h"
#include "app/LevelSession.h"
#include "app/Showcase.h"
#include "app/headless/CheckLevel.h"
#include "app/headless/DifficultyReport.h"
#include "app/headless/FixedStepBackend.h"
#include "app/headless/GameRun.h"
#include "app/headless/HeadlessMain.h"
#include "app/headless/HeadlessPlay.h"
#include "app/headless/PlayRecorder.h"
#include "app/headless/ReplayDataHome.h"
#include "backends/headless/HeadlessBackend.h"
#include "content/packs/PackSettings.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "framework/FrameworkHooks.h"
#include "framework/LocalizationManager.h"
#include "platform/DataHomeLock.h"
#include "platform/Paths.h"
#include "shell/GameShell.h"
#include "shell/LevelServerSource.h"
#include "app/WindowLibrary.h"

namespace {
using namespace Quorvane;

// What the run plays: a level document given on the command line, read before anything starts.
struct RunContent {
    std::optional<PacketGameInfo> level;
};

// The language code --lang gives for this run, if any.
std::optional<int32_t> LanguageOverride(const App::CommandLine& options) {
    if (options.lang.empty()) return std::nullopt;
    return static_cast<int32_t>(options.lang == "ko" ? SystemLanguage::Korean : SystemLanguage::English);
}

EngineSettings SettingsFor(const App::CommandLine& options) {
    EngineSettings settings;
    if (options.seed) settings.seed = *options.seed;
    return settings;
}

// A player's window game deals new boards on every launch; --seed (or a replay) fixes them.
uint64_t SeedFromSystem() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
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


void ReportLevel(const App::LevelSession& session) {
    std::printf("level %s at frame %lld\n", session.StageText().c_str(),
                static_cast<long long>(Time::frameCount()));
}

// Why the game's content folder cannot serve this run (empty: it can).
std::string MissingContent() {
    const std::filesystem::path folder = Paths::ContentDir();
    std::error_code ec;
    if (std::filesystem::is_directory(folder / "jsontable", ec) && std::filesystem::is_directory(folder / "art", ec))
        return {};
    return "the game's content is missing: " + folder.string() +
           " has no jsontable and art folders (QUORVANE_DATA_DIR names the data folder)";
}

// The window library, for what needs it; null when it cannot be had (the reason is printed).
const App::WindowLibrary* WindowLibraryFor(const char* what) {
    std::string error;
    const App::WindowLibrary* library = App::LoadWindowLibrary(error);
    if (!library) std::fprintf(stderr, "match3: %s needs the window library: %s\n", what, error.c_str());
    return library;
}

// Where a headless screenshot is drawn: the frame and the library that saves it.
struct ScreenshotFrame {
    const App::WindowLibrary* library = nullptr;
    Renderer* frame = nullptr;
};

// The headless backend, drawing into an offscreen frame when a screenshot is wanted; null when
// that frame cannot be had (the reason is logged or printed). Only a screenshot loads the window
// library: a plain headless run draws nothing.
std::unique_ptr<HeadlessBackend> MakeHeadlessBackend(const App::CommandLine& options,
                                                     ScreenshotFrame& screenshot) {
    auto backend = std::make_unique<HeadlessBackend>();
    if (options.screen) backend->SetScreenSize(*options.screen);
    screenshot = {};
    if (options.screenshot.empty()) return backend;
    const App::WindowLibrary* library = WindowLibraryFor("--screenshot");
    if (!library) return nullptr;
    std::unique_ptr<Renderer> offscreen = library->createOffscreenFrame(backend->ScreenSize());
    if (!offscreen) return nullptr;
    screenshot = {library, offscreen.get()};
    // Only the frame the run ends on is saved, so only that one is drawn.
    backend->SetRenderer(std::move(offscreen), false);
    return backend;
}

bool SaveFrame(const ScreenshotFrame& screenshot, const App::CommandLine& options) {
    if (!screenshot.frame) return true;
    Engine::DrawFrame();
    return screenshot.library->saveOffscreenFrame(*screenshot.frame, options.screenshot);
}

int RunHeadless(const App::CommandLine& options, const RunContent& content) {
    ScreenshotFrame frame;
    std::unique_ptr<HeadlessBackend> backend = MakeHeadlessBackend(options, frame);
    if (!backend) return 1;
    // Without a level or the showcase, the whole game runs, from its first scene.
    if (!content.level && !options.showcase)
        return App::RunGameMain(options, std::move(backend), [frame, &options] { return SaveFrame(frame, options); },
                                std::cin, std::cout, std::cerr);
    Engine::Start(std::move(backend), SettingsFor(options));
    std::unique_ptr<App::LevelSession> session = BuildFirstScene(options, content, false);
    App::InstallDevelopmentTools(options);
    int frames = options.frames;
    if (frames < 0 && session) frames = App::kDefaultLevelFrames;
    if (frames < 0)
        frames = options.screenshot.empty() ? App::kDefaultHeadlessFrames : App::kScreenshotFrames;
    // A level without a script runs until it waits for a player at one of its ends.
    for (int i = 0; i < frames && !Engine::quitRequested() && !(session && session->AtEnd()); ++i)
        Engine::RunFrame();
    if (session) ReportLevel(*session);
    const bool saved = SaveFrame(frame, options);
    session.reset();
    Engine::Shutdown();
    return saved ? 0 : 1;
}

int RunWindow(const App::CommandLine& options, const RunContent& content) {
    // Without a level or the showcase, the window plays the whole game.
    const bool wholeGame = !content.level && !options.showcase;
    std::unique_ptr<DataHomeLock> lock;
    if (wholeGame) {
        std::string error;
        lock = DataHomeLock::Take(Paths::UserDataDir(), error);
        if (!lock) {
            std::fprintf(stderr, "match3: %s\n", error.c_str());
            return 1;
        }
    }
    // What the store holds before anything of the game reads or writes it.
    std::optional<App::RecordedStart> start;
    if (!options.record.empty() && wholeGame) start = App::ReadRecordedStart(LanguageOverride(options));
    const App::WindowLibrary* library = WindowLibraryFor("a window (without --headless)");
    if (!library) return 1;
    // The player's own window keeps its size from run to run; the showcase is a tool's.
    std::unique_ptr<Backend> window = library->createWindow(!options.showcase);
    if (!window) return 1;  // the reason is logged
    Backend* backend = window.get();
    // A recorded game runs on the headless step so that its script replays frame for frame.
    std::unique_ptr<Backend> driver = std::move(window);
    if (!options.record.empty()) driver = std::make_unique<App::FixedStepBackend>(std::move(driver));
    EngineSettings settings;
    settings.seed = options.seed ? *options.seed : SeedFromSystem();
    Engine::Start(std::move(driver), settings);
    std::unique_ptr<App::PlayRecorder> recorder;
    if (!options.record.empty()) {
        recorder = std::make_unique<App::PlayRecorder>(settings.seed,
                                                       wholeGame ? std::string() : options.level.string());
        if (start) recorder->StartsFrom(*start);
        recorder->Begin();
    }
    auto saveRecording = [&] {
        std::string error;
        if (recorder->Save(options.record, error)) {
            std::printf("recorded to %s\n", options.record.string().c_str());
            return true;
        }
        std::fprintf(stderr, "match3: %s\n", error.c_str());
        return false;
    };
    // A game being recorded for a bug report keeps its recording, whatever ends it.
    if (recorder) library->setLastWords(saveRecording);
    std::unique_ptr<App::LevelSession> session = BuildFirstScene(options, content, true);
    if (wholeGame) GameShell::Start();
    App::InstallDevelopmentTools(options);
    int frames = options.frames;
    if (frames < 0 && !options.screenshot.empty()) frames = App::kScreenshotFrames;
    for (int i = 0; (frames < 0 || i < frames) && !Engine::quitRequested(); ++i) {
        if (!options.screenshot.empty() && i == frames - 1)
            library->requestScreenshot(*backend, options.screenshot);
        Engine::RunFrame();
    }
    library->setLastWords(nullptr);
    if (wholeGame) GameShell::Stop();
    bool saved = options.screenshot.empty() || library->screenshotWritten(*backend);
    if (recorder) {
        if (!saveRecording()) saved = false;
        recorder.reset();
    }
    if (session) ReportLevel(*session);
    session.reset();
    Engine::Shutdown();
    return saved ? 0 : 1;
}

int Main(int argc, char** argv) {
    const App::CommandLineResult parsed = App::ParseCommandLine(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "match3: %s\n%s", parsed.error.c_str(), App::CommandLineUsage().c_str());
        return 2;
    }
    const App::CommandLine& options = *parsed.options;
    App::MarkDevelopmentRun(options);
    if (options.help) {
        std::printf("%s", App::CommandLineUsage().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("match3 %s\n", QUORVANE_VERSION);
        return 0;
    }
    if (!options.checkLevels.empty()) return App::CheckLevelFiles(options.checkLevels, std::cout);
    // Every other run reads the game's tables, art and sounds: without them it is said once, here.
    if (const std::string missing = MissingContent(); !missing.empty()) {
        std::fprintf(stderr, "match3: %s\n", missing.c_str());
        return 2;
    }
    if (!options.edit.empty()) {
        const App::WindowLibrary* library = WindowLibraryFor("--edit");
        return library ? library->runEditor(options) : 1;
    }
    if (!options.report.empty()) {
        if (!options.headless || !options.level.empty() || !options.bot.empty() || !options.script.empty()) {
            std::fprintf(stderr, "match3: --report needs --headless and plays the game's own levels with both "
                                 "bots (no --level, --bot or --script)\n");
            return 2;
        }
        // The chart is drawn by the window library: asked for first, so that a build without it
        // says so before the games are played.
        const App::WindowLibrary* library = WindowLibraryFor("--report");
        if (!library) return 1;
        if (!options.table.empty())
            return App::RunTableReport(options.report, options.table, library->drawDifficultyChart, std::cout,
                                       std::cerr);
        App::ReportPlan plan;
        if (options.runs > 0) plan.runs = options.runs;
        plan.jobs = options.jobs;
        if (options.seed) plan.firstSeed = *options.seed;
        return App::RunDifficultyReport(options.report, plan, library->drawDifficultyChart, std::cout, std::cerr);
    }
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
    if (!options.dataHome.empty()) Paths::SetUserDataDir(options.dataHome);
    if (!options.levelServer.empty()) {
        if (content.level) {
            std::fprintf(stderr, "match3: --level-server is for the whole game, not with --level\n");
            return 2;
        }
        if (const std::string refused = LevelServerSource::Use(options.levelServer); !refused.empty()) {
            std::fprintf(stderr, "match3: --level-server %s: %s\n", options.levelServer.c_str(), refused.c_str());
            return 2;
        }
    }
    PackSettings::contentServerForThisRun = options.contentServer;
    if (const std::optional<int32_t> language = LanguageOverride(options))
        LocalizationManager::Instance().OverrideForThisRun(static_cast<SystemLanguage>(*language));
    // A script, a trace or a bot: played headless, a level by App::RunHeadlessMain, the whole game
    // by App::RunGameMain.
    if (!options.script.empty() || !options.trace.empty() || !options.bot.empty() || options.runs > 0) {
        if (!options.headless) {
            std::fprintf(stderr, "match3: --script, --trace, --bot and --runs need --headless\n");
            return 2;
        }
        if (content.level && !options.screenshot.empty()) {
            // The screenshot is of the run's last frame: where the script or the bot left the level.
            if (options.runs > 0) {
                std::fprintf(stderr, "match3: --screenshot shows one game, not --runs\n");
                return 2;
            }
            ScreenshotFrame frame;
            std::unique_ptr<HeadlessBackend> backend = MakeHeadlessBackend(options, frame);
            if (!backend) return 1;
            auto handOver = [&backend] { return std::move(backend); };
            return App::RunHeadlessMain(options, *content.level, std::cin, std::cout, std::cerr, handOver,
                                        [frame, &options] { return SaveFrame(frame, options); });
        }
        if (content.level) {
            auto makeBackend = [&options] {
                auto backend = std::make_unique<HeadlessBackend>();
                if (options.screen) backend->SetScreenSize(*options.screen);
                return backend;
            };
            return App::RunHeadlessMain(options, *content.level, std::cin, std::cout, std::cerr, makeBackend);
        }
        if (!options.bot.empty() || options.runs > 0) {
            std::fprintf(stderr, "match3: --bot and --runs need --level\n");
            return 2;
        }
    }
    if (!options.record.empty() && (options.headless || options.showcase)) {
        std::fprintf(stderr, "match3: --record needs a window playing a level or the whole game\n");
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
