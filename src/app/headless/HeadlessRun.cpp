/*
 * Plays one level from engine start to engine shutdown and reports how it ended. PlayHeadless
 * starts the engine, runs a script or else a bot through one HeadlessPlay, copies the figures out
 * while the session is alive, then shuts the engine down. PlayBotGame wraps that in a timed,
 * unseen bot game.
 */
#include "app/headless/HeadlessRun.h"

#include <chrono>
#include <memory>

#include "app/LevelSession.h"
#include "app/headless/BotPlay.h"
#include "backends/headless/HeadlessBackend.h"
#include "engine/Engine.h"
#include "framework/FrameworkHooks.h"

namespace Quorvane::App {

HeadlessRunReport PlayHeadless(const HeadlessRunSettings& settings) {
    HeadlessRunReport report;
    std::unique_ptr<HeadlessBackend> owned = settings.makeBackend ? settings.makeBackend() : nullptr;
    if (!owned) owned = std::make_unique<HeadlessBackend>();
    // Taken before the pointer is moved into the engine below, since owned is empty after that and
    // the play still needs the backend.
    HeadlessBackend& backend = *owned;
    EngineSettings engineSettings;
    engineSettings.seed = settings.seed;
    engineSettings.unseen = settings.unseen;
    Engine::Start(std::move(owned), engineSettings);
    FrameworkHooks::Install();
    {
        // Session, trace and play live in this block so that they are destroyed while the engine
        // is still running.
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
        // A win counts the moves left when the goals were met, if that was noted: 7 then and 3 at
        // the end reports 7. Otherwise the final count is used.
        game.movesLeft = game.won && play.movesAtGoals() ? *play.movesAtGoals() : play.MovesLeft();
        game.goalsLeft = play.GoalsLeft();
        game.frames = play.frames();
        game.error = report.error;
    }
    // The hook runs even after a failed run, but its own failure does not replace an earlier
    // error.
    if (settings.beforeShutdown && !settings.beforeShutdown() && report.exitStatus == 0) {
        report.exitStatus = 1;
        report.error = "the last frame could not be saved";
    }
    Engine::Shutdown();
    return report;
}

GameResult PlayBotGame(const PacketGameInfo& level, BotStrategy strategy, uint64_t seed) {
    HeadlessRunSettings settings;
    settings.level = level;
    settings.seed = seed;
    settings.bot = strategy;
    settings.unseen = true;
    const auto start = std::chrono::steady_clock::now();
    GameResult game = PlayHeadless(settings).game;
    game.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return game;
}

}  // namespace Quorvane::App
