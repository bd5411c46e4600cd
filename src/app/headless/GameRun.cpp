/*
 * Runs the whole game without a window, from a script or for a number of frames, and returns an
 * exit status. RunGameMain refuses bad options first, then settles the data home, takes its lock
 * and starts the engine, and only then builds a WholeGame. That object ties together the trace,
 * the level stage and the play, while SceneWatch feeds scene switches and popups to them. Teardown
 * runs in reverse: the game stops, the engine shuts down, and the trace is finished last.
 */
#include "app/headless/GameRun.h"

#include <iostream>

#include "app/CommandLine.h"
#include "app/DevelopmentRun.h"
#include "app/LevelStage.h"
#include "app/headless/GameStateDump.h"
#include "app/headless/HeadlessPlay.h"
#include "app/headless/ReplayDataHome.h"
#include "app/headless/TraceOutput.h"
#include "backends/headless/HeadlessBackend.h"
#include "content/packs/PackSettings.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "framework/FrameworkHooks.h"
#include "framework/PopupManager.h"
#include "platform/DataHomeLock.h"
#include "platform/Paths.h"
#include "shell/GameShell.h"
#include "shell/SceneLoadManager.h"

namespace Quorvane::App {
namespace {

constexpr const char* kGameScene = "Game";

// Follows the scene flow for the trace and for the level stage: which switch is under way and
// why, which level starts, how a level is left.
class SceneWatch {
public:
    // Each listener captures `this`, and the returned handles are kept so that the destructor can
    // take out exactly these three.
    SceneWatch(Trace& trace, LevelStage& stage, HeadlessPlay& play) : trace_(trace), stage_(stage), play_(play) {
        changeListener_ = SceneLoadManager::onChangeScene.Add(
            [this](const std::string& name, const SceneParamData& param) { OnChange(name, param); });
        activeListener_ =
            SceneManager::AddActiveSceneChangedListener([this](Scene*, Scene* next) { OnActive(next); });
        popupListener_ = PopupManager::AddShowListener([this](const std::string& name) { stage_.OnPopupShown(name); });
    }
    ~SceneWatch() {
        SceneLoadManager::onChangeScene.Remove(changeListener_);
        SceneManager::RemoveActiveSceneChangedListener(activeListener_);
        PopupManager::RemoveShowListener(popupListener_);
    }
    // A copy would remove the same handles a second time, while the listeners went on pointing at
    // the first object.
    SceneWatch(const SceneWatch&) = delete;
    SceneWatch& operator=(const SceneWatch&) = delete;

private:
    void OnChange(const std::string& name, const SceneParamData& param) {
        // Held until the new scene becomes active, because the listener for that is told the
        // scenes but not the reason for the switch.
        reason_ = param.state;
        const bool levelStarts = name == kGameScene && param.state == SceneParamData::State::START;
        // A start counts when it brings level data with at least one game, which also guards the
        // front() below. A switch to the level scene in another state leaves the stage as it was.
        if (levelStarts && param.levelData && !param.levelData->game.empty()) {
            stage_.Started();
            play_.SetLevel(param.levelData->game.front());
        } else if (name != kGameScene && (stage_.stage() != LevelStage::Stage::NotStarted)) {
            // Reached for a switch to any other scene once a level has started, so the way from
            // launch to the first level is not taken for leaving one.
            stage_.OnLeft(param.state);
        }
    }

    void OnActive(Scene* next) {
        Trace::Record record;
        record["name"] = next ? next->name() : std::string();
        // A scene that becomes active without an announced change gets a null state. Clearing the
        // reason afterwards keeps it from being reported again for a later scene.
        record["state"] = reason_ ? Trace::Record(LevelStage::StateName(*reason_)) : Trace::Record();
        reason_.reset();
        trace_.Write("scene", record);
    }

    Trace& trace_;
    LevelStage& stage_;
    HeadlessPlay& play_;
    std::optional<SceneParamData::State> reason_;
    uint64_t changeListener_ = 0;
    uint64_t activeListener_ = 0;
    uint64_t popupListener_ = 0;
};

}  // namespace

// The order of the members matters: play is built on stage and trace, and watch refers to all
// three. As the last member, watch is destroyed first and removes its listeners while their
// targets still exist.
struct WholeGame::Parts {
    Parts(HeadlessBackend& input, std::ostream* traceOut) : trace(traceOut), play(input, stage, trace) {}
    Trace trace;
    LevelStage stage;
    HeadlessPlay play;
    std::optional<SceneWatch> watch;
};

WholeGame::WholeGame(HeadlessBackend& input, std::ostream* trace, uint64_t seed, bool unattended)
    : parts_(std::make_unique<Parts>(input, trace)) {
    HeadlessPlay& play = parts_->play;
    play.SetBotSeed(seed);
    play.SetUnattended(unattended);
    play.SetStateFields([](Trace::Record& record) {
        // Outside the level scene the level's fields describe no board the player sees.
        const Scene* active = SceneManager::GetActiveScene();
        // The fields gathered so far are replaced by an empty object, so the record then holds
        // just what AddGameState puts in.
        if (!active || active->name() != kGameScene) record = Trace::Record::object();
        AddGameState(record);
    });
    // The watch has to be in place before the shell starts, or scene switches made during the
    // start would be missed.
    parts_->watch.emplace(parts_->trace, parts_->stage, play);
    GameShell::Start();
}

WholeGame::~WholeGame() {
    // Runs before parts_ is destroyed, so whatever the stop sets off still finds the listeners and
    // the trace alive.
    GameShell::Stop();
}

HeadlessPlay& WholeGame::play() {
    return parts_->play;
}

// Returns 2 for options or a script it refuses, 1 when the run or its preparation fails, and 0
// otherwise. The refusals all come before the data home is changed or the engine started.
int RunGameMain(const CommandLine& options, std::unique_ptr<HeadlessBackend> backend,
                std::function<bool()> beforeShutdown, std::istream& in, std::ostream& out, std::ostream& err) {
    auto refuse = [&err](const std::string& message) {
        err << "match3: " << message << '\n';
        return 2;
    };
    if (!options.bot.empty() || options.runs > 0) return refuse("--bot and --runs need --level");
    std::optional<Script> script;
    if (!options.script.empty()) {
        ScriptRead read = ReadScript(options.script, in);
        if (!read.script) return refuse(read.refusal);
        script = std::move(read.script);
    }
    const std::optional<RecordedStart> start = script ? script->Start() : std::nullopt;
    if (start && !options.dataHome.empty())
        return refuse("a recording replays in a data home of its own, from the player record it names; leave out "
                      "--data-home");
    TraceOutput trace;
    if (!trace.Open(options.trace, out)) return refuse("cannot write the trace " + options.trace);
    if (!options.dataHome.empty()) Paths::SetUserDataDir(options.dataHome);
    std::unique_ptr<ReplayDataHome> replayHome;
    if (start) {
        std::string error;
        replayHome = ReplayDataHome::Make(*start, error);
        if (!replayHome) {
            err << "match3: " << error << '\n';
            return 1;
        }
    }
    PackSettings::contentServerForThisRun = options.contentServer;
    // The whole game holds the player's record: a second copy on the same data home would overwrite
    // the first one's progress.
    std::string lockError;
    // Taken once the data home is settled, since the lock is for the directory that UserDataDir()
    // names at this moment. It is held until the function returns, past the engine's shutdown.
    const std::unique_ptr<DataHomeLock> lock = DataHomeLock::Take(Paths::UserDataDir(), lockError);
    if (!lock) {
        err << "match3: " << lockError << '\n';
        return 1;
    }

    // Taken before the backend is moved into the engine. The move hands over ownership but leaves
    // the object where it is, so the reference stays valid as long as the engine keeps it.
    HeadlessBackend& input = *backend;
    EngineSettings settings;
    // One seed serves both the engine and, through WholeGame, the bot.
    settings.seed = SeedToPlay(options.seed, script ? &*script : nullptr);
    Engine::Start(std::move(backend), settings);
    FrameworkHooks::Install();
    int status = 0;
    {
        // Without a script nobody answers a question (the content server's retry): it is declined.
        WholeGame game(input, trace.stream(), settings.seed, !script);
        InstallDevelopmentTools(options);
        HeadlessPlay& play = game.play();
        if (script) {
            // A script that fails sets the status without returning, so the state is still written
            // and the teardown below still runs.
            if (std::optional<ScriptError> error = play.RunScript(*script)) {
                err << "match3: " << error->ToString() << '\n';
                status = 1;
            }
        } else {
            // A negative count stands for the default, while 0 is taken literally and plays no
            // frame.
            const int frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
            for (int i = 0; i < frames && !Engine::quitRequested(); ++i) play.Frame();
        }
        play.WriteState();
        // Called while the game and the engine are both still up. An empty function is skipped,
        // and a false result makes the run fail.
        if (beforeShutdown && !beforeShutdown()) status = 1;
    }
    // The block above has ended the game by now, so the shell was stopped while the engine was
    // still running.
    Engine::Shutdown();
    if (!trace.Finish(err)) status = 1;
    return status;
}

}  // namespace Quorvane::App
