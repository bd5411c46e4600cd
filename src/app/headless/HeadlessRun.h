#pragma once
// One level played without a window, by a script or a bot, with a trace of what happened:
//
//   match3 --headless --level FILE [--seed N] [--script FILE|-] [--trace FILE|-]
//   match3 --headless --level FILE [--seed N] --bot random|greedy|smart [--trace FILE|-]
//   match3 --headless --level FILE [--seed N] --bot greedy --runs N [--jobs J]
//
// Everything the player does goes through the real input path: pointer events on the headless
// backend, one a frame, which the level's input reader turns into touches on board cells. The
// engine runs on the fixed 1/60 s step and the game draws from the seeded generator, so the same
// document, seed and script give the same trace byte for byte.
//
//   HeadlessPlay     the runner inside a started engine and level session: script commands,
//                    the listeners that write the trace, the end records
//   PlayHeadless     a whole run: engine start, level, script or bot, trace, engine shutdown
//   RunHeadlessMain  the command line's entry (exit status 0 done, 1 the run failed, 2 refused)
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/Bot.h"
#include "app/headless/BotRuns.h"
#include "app/headless/BotStatistics.h"
#include "app/headless/Script.h"
#include "app/headless/StateDump.h"
#include "app/headless/Trace.h"
#include "board/document/PacketGameInfo.h"
#include "board/model/BoardPosition.h"
#include "engine/Math.h"

namespace Quorvane {
class HeadlessBackend;
}

namespace Quorvane::App {

class LevelStage;
struct CommandLine;

// `stable`: the board must have been still on consecutive frames for more than this much real
// time, which covers the after-turn routine's two stable waits (0.03 s, then 0.5 s) ...
inline constexpr double kStableSeconds = 0.6;
// ... and gives up after this much game time.
inline constexpr double kStableLimitSeconds = 120;
// The seed of a run that names none (the engine's own default).
inline constexpr uint64_t kDefaultSeed = 20261223;

class HeadlessPlay {
public:
    // Attaches the trace's listeners (sounds, popups, turns) and makes now the trace's origin.
    // Start the level afterwards: the level start already plays a sound and shows a popup.
    // `stage` tells where the level being played stands.
    HeadlessPlay(HeadlessBackend& backend, const LevelStage& stage, Trace& trace);
    ~HeadlessPlay();
    HeadlessPlay(const HeadlessPlay&) = delete;
    HeadlessPlay& operator=(const HeadlessPlay&) = delete;

    // Runs the commands in order up to `end` or the last one; the first that cannot be carried
    // out stops the run with its line.
    std::optional<ScriptError> RunScript(const Script& script);
    std::optional<ScriptError> Run(const ScriptCommand& command);

    // --- the steps the commands are made of
    void Frame();
    // Frames until the level accepts input or has ended and the board has been still for more
    // than kStableSeconds of real time; false when kStableLimitSeconds of game time pass first.
    bool WaitStable();
    // The pointer goes down on a board position, moves onto another on the next frame and is
    // released there (three frames) / goes down and up on one position (two frames).
    void Swap(BoardPosition from, BoardPosition to);
    void Tap(BoardPosition at);
    // Down and up on a point of the screen (a popup's button).
    void TapScreen(Vec2 screen);

    // --- where the level stands
    RunOutcome Outcome() const;
    // The level accepts input (IngameManager::isRunning).
    bool Running() const;
    // A level has started and not been left: the board commands and the bot have a board.
    bool LevelRunning() const;
    // The level waits at one of its ends: the out-of-moves offer, the fail or clear popup.
    bool Ended() const;
    int32_t turns() const { return turns_; }
    int32_t MovesLeft() const;
    // The moves left on the first frame on which every goal was complete (before the finale
    // turns them into special chips), if that frame has come.
    std::optional<int32_t> movesAtGoals() const { return movesAtGoals_; }
    // BoardIngredient name -> count still to collect, in goal order.
    std::vector<std::pair<std::string, int32_t>> GoalsLeft() const;
    // Frames since the trace's origin.
    int64_t frames() const;
    // The level that now starts: its columns for the state records, its moves for the bot.
    void SetLevel(const PacketGameInfo& level);
    // The seed the `bot` command's bot draws from.
    void SetBotSeed(uint64_t seed) { botSeed_ = seed; }
    // Adds fields to every state record (the whole game adds the scene, the player and the lobby).
    void SetStateFields(std::function<void(Trace::Record&)> fields) { stateFields_ = std::move(fields); }

    // Down and up on the centre of the front-most active button of that name (names compare
    // without regard to case, so "btnClose" finds "BtnClose"); false when there is none on screen.
    bool Press(const std::string& name);
    // Frames until `scene` is the active scene; false after kStableLimitSeconds of game time.
    bool WaitScene(const std::string& scene);

    // --- records
    static ScriptError NoLevel(const ScriptCommand& command);
    void WriteState();
    // The state at the end and the result, last.
    void WriteEnd();

    // The screen point of a board position through the level camera (also for holes and cells
    // that are not there); nothing while no board or camera exists.
    static std::optional<Vec2> BoardScreenPosition(BoardPosition position);

private:
    LevelStateView StateView() const;

    HeadlessBackend& backend_;
    const LevelStage& stage_;
    Trace& trace_;
    int32_t columns_ = 0;
    int32_t moveLimit_ = 0;
    uint64_t botSeed_ = kDefaultSeed;
    std::function<void(Trace::Record&)> stateFields_;
    int32_t turns_ = 0;
    uint64_t soundListener_ = 0;
    uint64_t popupListener_ = 0;
    int64_t originFrame_ = 0;
    std::optional<int32_t> movesAtGoals_;
};

// The bot plays the running level until it waits at one of its ends (the offer of more moves is
// declined); what it did is appended to `script` as script commands. The reason, when it could
// not finish.
std::optional<std::string> PlayWithBot(HeadlessPlay& play, const LevelStage& stage, BotStrategy strategy,
                                       uint64_t seed, int32_t moveLimit, std::string& script);

// What a whole run plays and where its trace goes.
struct HeadlessRunSettings {
    PacketGameInfo level;
    uint64_t seed = kDefaultSeed;
    std::optional<Script> script;    // the script to play, or
    std::optional<BotStrategy> bot;  // the bot that plays (one of the two; neither: nothing)
    std::ostream* trace = nullptr;   // JSON Lines; null: no trace
};

struct HeadlessRunReport {
    int exitStatus = 0;  // 0 ran to its end, 1 the run failed (error says why)
    std::string error;
    RunOutcome outcome = RunOutcome::Running;
    GameResult game;  // for the bot statistics
    // What the bot did, as a script: replayed with the same seed it plays the same game (up to
    // the declined offer of more moves, which is a press on a popup button, not a command).
    std::string botScript;
};

// Starts an engine on a headless backend with the seed, plays the level, writes the trace and
// shuts the engine down again (so that one process can play many runs one after another).
HeadlessRunReport PlayHeadless(const HeadlessRunSettings& settings);

// Plays the level with the bot in one run of `seed`: what the statistics need of it.
GameResult PlayBotGame(const PacketGameInfo& level, BotStrategy strategy, uint64_t seed);

// The headless level run of the command line (--script, --trace, --bot, --runs, --jobs): reads
// the script, plays, writes the trace or the summary to `out` or the named files and the errors
// to `err`. Returns the exit status.
int RunHeadlessMain(const CommandLine& options, const PacketGameInfo& level, std::istream& in,
                    std::ostream& out, std::ostream& err);

}  // namespace Quorvane::App
