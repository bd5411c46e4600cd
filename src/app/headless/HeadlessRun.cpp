#include "app/headless/HeadlessRun.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "app/CommandLine.h"
#include "app/LevelSession.h"
#include "app/headless/PointerGestures.h"
#include "backends/headless/HeadlessBackend.h"
#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/document/BoardDataParser.h"
#include "board/document/LevelProperty.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "framework/DebugGUI.h"
#include "framework/DebugGUISetting.h"
#include "framework/FrameworkHooks.h"
#include "framework/PopupManager.h"
#include "framework/SoundManager.h"
#include "play/level/Game.h"
#include "play/level/IngameManager.h"
#include "play/level/PopupOutOfMoves.h"
#include "shell/LevelServerSource.h"

namespace Quorvane::App {
namespace {

// Float frame times summed in double land a hair off the decimal figures a script names.
constexpr double kTimeSlack = 1e-6;

// A run that never ends by itself (a bot that keeps being refused, a level that keeps granting
// moves) stops after this many actions.
constexpr int32_t kMaxBotActionsPerMove = 10;

// Every button in the loaded scenes whose object is active, in tree order.
template <class Visit>
void ForEachActiveButton(Visit visit) {
    std::vector<Button*> buttons;
    auto collect = [&buttons](Scene& scene) {
        for (GameObject* root : scene.GetRootGameObjects()) root->GetComponentsInChildren<Button>(buttons, false);
    };
    for (std::size_t i = 0; i < SceneManager::sceneCount(); ++i) collect(*SceneManager::GetSceneAt(i));
    collect(SceneManager::PersistentScene());
    for (Button* button : buttons)
        if (button->enabled()) visit(*button);
}

BoardPosition At(int32_t x, int32_t y) {
    BoardPosition p;
    p.x = x;
    p.y = y;
    return p;
}

}  // namespace

// ------------------------------------------------------------------------------------------
// HeadlessPlay

HeadlessPlay::HeadlessPlay(HeadlessBackend& backend, const LevelStage& stage, Trace& trace)
    : backend_(backend), stage_(stage), trace_(trace) {
    // The listeners come first: the level start already plays a sound and shows a popup.
    soundListener_ =
        SoundManager::AddListener([this](SoundEvent event) { trace_.Write("sound", SoundRecord(event)); });
    popupListener_ = PopupManager::AddShowListener(
        [this](const std::string& name) { trace_.Write("popup", PopupRecord(name)); });
    IngameManager::onTurnEnded = [this](int32_t movesLeft) {
        ++turns_;
        trace_.Write("turn", TurnRecord(movesLeft));
    };
    originFrame_ = Time::frameCount();
    trace_.SetOrigin(Time::time(), originFrame_);
}

HeadlessPlay::~HeadlessPlay() {
    IngameManager::onTurnEnded = nullptr;
    PopupManager::RemoveShowListener(popupListener_);
    SoundManager::RemoveListener(soundListener_);
}

void HeadlessPlay::Frame() {
    Engine::RunFrame();
    if (LevelServerSource::Waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!movesAtGoals_) {
        const LevelProperty* level = IngameManager::levelProperty();
        if (level && !level->ClearConditionOrder().empty() && level->IsClearAllCondition())
            movesAtGoals_ = level->MoveCount();
    }
}

bool HeadlessPlay::WaitStable() {
    double still = 0;
    double waited = 0;
    for (;;) {
        Frame();
        waited += Time::deltaTime();
        const BoardHandler* board = IngameManager::boardHandler();
        const bool settled = (Running() || Ended()) && (!board || board->IsStableBoard());
        still = settled ? still + Time::unscaledDeltaTime() : 0;
        if (still > kStableSeconds + kTimeSlack) return true;
        if (waited >= kStableLimitSeconds - kTimeSlack) return false;
    }
}

std::optional<Vec2> HeadlessPlay::BoardScreenPosition(BoardPosition position) {
    const BoardHandler* board = IngameManager::boardHandler();
    const GameObject* root = board ? board->boardObj.Get() : nullptr;
    const Camera* camera = Game::HasInstance() ? Game::Instance()->gameCamera.Get() : nullptr;
    if (!root || !camera) return std::nullopt;
    return camera->WorldToScreenPoint(root->TransformPoint(Board::GetPositionByBoardPos(position)));
}

void HeadlessPlay::Swap(BoardPosition from, BoardPosition to) {
    const std::optional<Vec2> a = BoardScreenPosition(from);
    const std::optional<Vec2> b = BoardScreenPosition(to);
    PointerGesture gesture = a && b ? PointerGesture::Swap(*a, *b) : PointerGesture{};
    // Without a board to touch the frames still pass, so a script keeps its timing.
    for (int i = 0; i < 3; ++i) {
        gesture.FeedNext(backend_);
        Frame();
    }
}

void HeadlessPlay::Tap(BoardPosition at) {
    const std::optional<Vec2> p = BoardScreenPosition(at);
    PointerGesture gesture = p ? PointerGesture::Tap(*p) : PointerGesture{};
    for (int i = 0; i < 2; ++i) {
        gesture.FeedNext(backend_);
        Frame();
    }
}

void HeadlessPlay::SetLevel(const PacketGameInfo& level) {
    columns_ = ParseBoardData(level.board_data).columns;
    moveLimit_ = level.move_cnt;
}

bool HeadlessPlay::WaitScene(const std::string& scene) {
    double waited = 0;
    for (;;) {
        const Scene* active = SceneManager::GetActiveScene();
        if (active && active->name() == scene) return true;
        if (waited >= kStableLimitSeconds - kTimeSlack) return false;
        Frame();
        waited += Time::deltaTime();
    }
}

bool HeadlessPlay::Press(const std::string& name) {
    std::optional<Vec2> target;
    auto sameName = [&name](const std::string& other) {
        return std::equal(name.begin(), name.end(), other.begin(), other.end(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    // The front-most of several is the one a touch on its centre reaches.
    ForEachActiveButton([&](Button& button) {
        if (target || !sameName(button.gameObject()->name())) return;
        const std::optional<Vec2> at = ObjectScreenPosition(button.gameObject());
        if (at && EventSystem::ButtonAt(*at) == &button) target = at;
    });
    if (!target) return false;
    TapScreen(*target);
    return true;
}

void HeadlessPlay::TapScreen(Vec2 screen) {
    PointerGesture gesture = PointerGesture::Tap(screen);
    while (!gesture.done()) {
        gesture.FeedNext(backend_);
        Frame();
    }
}

bool HeadlessPlay::LevelRunning() const {
    return stage_.stage() != LevelStage::Stage::NotStarted && stage_.stage() != LevelStage::Stage::Left;
}

ScriptError HeadlessPlay::NoLevel(const ScriptCommand& c) {
    // In the whole game a level command before the level is a script fault, not a wait.
    return ScriptError{c.line, "no level is running (start one first, e.g. press btnPlay, scene Game)"};
}

std::optional<ScriptError> HeadlessPlay::Run(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Wait: {
            double passed = 0;
            // Game time stands still only at a time scale of 0, which the game never sets; a
            // real-time bound keeps a script from hanging on it all the same.
            const double realLimit = c.seconds * 100 + 10;
            double real = 0;
            while (passed < c.seconds - kTimeSlack) {
                Frame();
                passed += Time::deltaTime();
                real += Time::unscaledDeltaTime();
                if (real > realLimit) return ScriptError{c.line, "game time does not advance"};
            }
            return std::nullopt;
        }
        case Kind::Frames:
            for (int i = 0; i < c.frames; ++i) Frame();
            return std::nullopt;
        case Kind::Stable:
            if (!LevelRunning()) return NoLevel(c);
            if (!WaitStable())
                return ScriptError{c.line, "the board did not settle within " +
                                               std::to_string(static_cast<int>(kStableLimitSeconds)) +
                                               " s of game time"};
            return std::nullopt;
        case Kind::Swap:
            if (!LevelRunning()) return NoLevel(c);
            Swap(At(c.x1, c.y1), At(c.x2, c.y2));
            return std::nullopt;
        case Kind::Tap:
            if (!LevelRunning()) return NoLevel(c);
            Tap(At(c.x1, c.y1));
            return std::nullopt;
        case Kind::Press: {
            const std::optional<ButtonTarget> button = FindButton(c.target);
            if (!button) return ScriptError{c.line, "no button " + c.target + " to press"};
            TapScreen(button->screen);
            return std::nullopt;
        }
        case Kind::Dump:
            WriteState();
            return std::nullopt;
        case Kind::Scene:
            if (!WaitScene(c.name))
                return ScriptError{c.line, "the scene " + c.name + " did not become active within " +
                                               std::to_string(static_cast<int>(kStableLimitSeconds)) +
                                               " s of game time"};
            return std::nullopt;
        case Kind::Bot: {
            if (!LevelRunning()) return NoLevel(c);
            std::string played;
            if (std::optional<std::string> failure =
                    PlayWithBot(*this, stage_, *ParseBotStrategy(c.name), botSeed_, moveLimit_, played))
                return ScriptError{c.line, *failure};
            return std::nullopt;
        }
        case Kind::Kill:
            trace_.Flush();
            std::raise(SIGKILL);
            return std::nullopt;
        case Kind::Cheat: {
            // The overlay is not drawn here, but its field and run button work as in a window.
            DebugGUISetting* overlay = DebugGUI::Install();
            overlay->SetInputCheat(c.target);
            overlay->OnClickRunCheat();
            trace_.Write("cheat", {{"input", overlay->inputCheat()}, {"result", overlay->result()}});
            return std::nullopt;
        }
        case Kind::Seed:
        case Kind::End:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ScriptError> HeadlessPlay::RunScript(const Script& script) {
    for (const ScriptCommand& command : script.commands) {
        if (command.kind == ScriptCommand::Kind::End) break;
        if (std::optional<ScriptError> error = Run(command)) return error;
    }
    return std::nullopt;
}

RunOutcome HeadlessPlay::Outcome() const {
    const std::vector<std::string>& shown = stage_.popupsShown();
    auto was = [&](const char* name) { return std::find(shown.begin(), shown.end(), name) != shown.end(); };
    if (was("PopupGameClear")) return RunOutcome::Cleared;
    if (was("PopupGameFail")) return RunOutcome::Failed;
    if (stage_.stage() == LevelStage::Stage::OutOfMoves) return RunOutcome::OutOfMoves;
    return RunOutcome::Running;
}

bool HeadlessPlay::Running() const {
    const IngameManager* manager = IngameManager::Existing();
    return manager && manager->isRunning;
}

bool HeadlessPlay::Ended() const {
    return stage_.AtEnd();
}

int32_t HeadlessPlay::MovesLeft() const {
    const LevelProperty* level = IngameManager::levelProperty();
    return level ? level->MoveCount() : 0;
}

std::vector<std::pair<std::string, int32_t>> HeadlessPlay::GoalsLeft() const {
    std::vector<std::pair<std::string, int32_t>> goals;
    const LevelProperty* level = IngameManager::levelProperty();
    if (!level) return goals;
    const Trace::Record record = GoalsRecord(*level);
    for (auto it = record.begin(); it != record.end(); ++it)
        goals.emplace_back(it.key(), it.value().get<int32_t>());
    return goals;
}

int64_t HeadlessPlay::frames() const {
    return Time::frameCount() - originFrame_;
}

LevelStateView HeadlessPlay::StateView() const {
    LevelStateView view;
    view.level = IngameManager::levelProperty();
    view.board = IngameManager::boardHandler();
    view.columns = columns_;
    if (const IngameManager* manager = IngameManager::Existing()) {
        view.running = manager->isRunning;
        view.combo = manager->ComboCount;
    }
    view.stable = view.board && view.board->IsStableBoard();
    view.timeScale = Time::timeScale();
    return view;
}

void HeadlessPlay::WriteState() {
    Trace::Record record = StateRecord(StateView());
    if (stateFields_) stateFields_(record);
    trace_.Write("state", record);
}

void HeadlessPlay::WriteEnd() {
    WriteState();
    trace_.Write("result", ResultRecord(Outcome()));
}

// ------------------------------------------------------------------------------------------
// whole runs

// The bot's game: a still board, a move, and again, until the level waits at one of its ends.
// The extra moves are declined by pressing the offer's close button, which opens the fail popup.
std::optional<std::string> PlayWithBot(HeadlessPlay& play, const LevelStage& stage, BotStrategy strategy,
                                       uint64_t seed, int32_t moveLimit, std::string& script) {
    Bot bot(strategy, seed);
    std::optional<BotMove> last;
    int32_t turnsBefore = 0;
    bool declined = false;
    bool waitedForShuffle = false;
    // 64 bits: a document may allow up to 2^31 - 1 moves.
    const int64_t maxActions = int64_t{std::max(moveLimit, 1)} * kMaxBotActionsPerMove + 100;
    for (int64_t actions = 0;; ++actions) {
        script += "stable\n";
        if (!play.WaitStable()) return "the board did not settle within 120 s of game time";
        // The last move counts once the board is still again: an accepted swap ends its turn only
        // after its animation.
        if (last) {
            if (play.turns() == turnsBefore)
                bot.Refused(*last);
            else
                bot.TurnEnded();
            last.reset();
        }
        if (play.Ended()) {
            if (stage.stage() != LevelStage::Stage::OutOfMoves) return std::nullopt;
            if (declined) return "the out-of-moves offer did not take its close button";
            declined = true;
            auto* offer = dynamic_cast<PopupOutOfMoves*>(PopupManager::Instance()->currentPopup());
            const Button* close = offer ? offer->btnClose.Get() : nullptr;
            const std::optional<Vec2> at = close ? ObjectScreenPosition(close->gameObject()) : std::nullopt;
            if (!at) return "the out-of-moves offer has no close button on screen";
            script += "# the offer of more moves is declined\n";
            play.TapScreen(*at);
            continue;
        }
        if (actions >= maxActions)
            return "the bot made " + std::to_string(actions) + " actions without an end";
        BoardHandler* board = IngameManager::boardHandler();
        if (!board) return "the level has no board";
        last = bot.Choose(*board);
        if (!last) {
            // A board without a move gets a shuffle, and one that no shuffle can mend ends the
            // level: the next still board shows which.
            if (!waitedForShuffle) {
                waitedForShuffle = true;
                continue;
            }
            return "the bot found no move the game takes";
        }
        waitedForShuffle = false;
        turnsBefore = play.turns();
        script += last->ScriptText();
        for (const ScriptCommand& command : last->Commands()) play.Run(command);
    }
}

HeadlessRunReport PlayHeadless(const HeadlessRunSettings& settings) {
    HeadlessRunReport report;
    auto owned = std::make_unique<HeadlessBackend>();
    HeadlessBackend& backend = *owned;
    EngineSettings engineSettings;
    engineSettings.seed = settings.seed;
    Engine::Start(std::move(owned), engineSettings);
    FrameworkHooks::Install();
    {
        LevelSession session(settings.level);
        Trace trace(settings.trace);
        HeadlessPlay play(backend, session.levelStage(), trace);
        play.SetLevel(settings.level);
        play.SetBotSeed(settings.seed);
        session.Start();
        std::optional<std::string> failure;
        if (settings.script) {
            if (std::optional<ScriptError> error = play.RunScript(*settings.script))
                failure = error->ToString();
        } else if (settings.bot) {
            failure = PlayWithBot(play, session.levelStage(), *settings.bot, settings.seed, settings.level.move_cnt,
                                  report.botScript);
        }
        play.WriteEnd();
        if (failure) {
            report.exitStatus = 1;
            report.error = *failure;
        }
        report.outcome = play.Outcome();
        GameResult& game = report.game;
        game.seed = settings.seed;
        game.won = report.outcome == RunOutcome::Cleared;
        game.movesLeft = game.won && play.movesAtGoals() ? *play.movesAtGoals() : play.MovesLeft();
        game.goalsLeft = play.GoalsLeft();
        game.frames = play.frames();
        game.error = report.error;
    }
    Engine::Shutdown();
    return report;
}

GameResult PlayBotGame(const PacketGameInfo& level, BotStrategy strategy, uint64_t seed) {
    HeadlessRunSettings settings;
    settings.level = level;
    settings.seed = seed;
    settings.bot = strategy;
    const auto start = std::chrono::steady_clock::now();
    GameResult game = PlayHeadless(settings).game;
    game.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return game;
}

int RunHeadlessMain(const CommandLine& options, const PacketGameInfo& level, std::istream& in,
                    std::ostream& out, std::ostream& err) {
    auto refuse = [&err](const std::string& message) {
        err << "match3: " << message << '\n';
        return 2;
    };
    std::optional<BotStrategy> bot;
    if (!options.bot.empty()) {
        bot = ParseBotStrategy(options.bot);
        if (!bot) return refuse("--bot needs random, greedy or smart, not \"" + options.bot + "\"");
        if (!options.script.empty()) return refuse("--bot and --script cannot be given together");
    }
    if (options.runs > 0 && !bot) return refuse("--runs needs --bot");

    std::optional<Script> script;
    if (!options.script.empty()) {
        ScriptRead read = ReadScript(options.script, in);
        if (!read.script) return refuse(read.refusal);
        const BoardLayout layout = ParseBoardData(level.board_data);
        if (std::optional<ScriptError> off = CheckPositions(*read.script, layout.columns, Board::height))
            return refuse(off->ToString());
        script = std::move(read.script);
    }
    // The command line's seed, else the script's (a recording names the seed it was played with).
    const uint64_t seed = options.seed ? *options.seed : script && script->Seed() ? *script->Seed() : kDefaultSeed;

    if (options.runs > 0) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<GameResult> results = RunInWorkers(
            options.runs, options.jobs, seed, [&](uint64_t s) { return PlayBotGame(level, *bot, s); });
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const BotSummary summary = Summarize(results, seconds, std::clamp(options.jobs, 1, options.runs));
        out << SummaryRecord(summary).dump() << '\n';
        out.flush();
        if (!out) {
            err << "match3: could not write the summary to standard output\n";
            return 1;
        }
        return summary.errors > 0 ? 1 : 0;
    }

    HeadlessRunSettings settings;
    settings.level = level;
    settings.seed = seed;
    settings.bot = bot;
    settings.script = std::move(script);
    std::ofstream traceFile;
    if (options.trace == "-") {
        settings.trace = &out;
    } else if (!options.trace.empty()) {
        traceFile.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) return refuse("cannot write the trace " + options.trace);
        settings.trace = &traceFile;
    }
    const HeadlessRunReport report = PlayHeadless(settings);
    if (report.exitStatus != 0) err << "match3: " << report.error << '\n';
    // A trace that did not reach its file is a failed run, whatever the game did.
    bool traceWritten = true;
    if (traceFile.is_open()) {
        traceFile.close();
        traceWritten = !traceFile.fail();
    } else if (settings.trace) {
        settings.trace->flush();
        traceWritten = static_cast<bool>(*settings.trace);
    }
    if (!traceWritten) {
        err << "match3: could not write the trace to "
            << (options.trace == "-" ? std::string("standard output") : options.trace) << '\n';
        return 1;
    }
    return report.exitStatus;
}

}  // namespace Quorvane::App
