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
//   HeadlessPlay     the runner inside a started engine and level session (HeadlessPlay.h)
//   PlayWithBot      the bot playing through that runner (BotPlay.h)
//   PlayHeadless     a whole run: engine start, level, script or bot, trace, engine shutdown
//   RunHeadlessMain  the command line's entry (HeadlessMain.h)
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/headless/Bot.h"
#include "app/headless/GameResult.h"
#include "app/headless/HeadlessPlay.h"
#include "app/headless/Script.h"
#include "app/headless/StateDump.h"
#include "board/document/PacketGameInfo.h"

namespace Quorvane::App {

// What a whole run plays and where its trace goes.
struct HeadlessRunSettings {
    PacketGameInfo level;
    uint64_t seed = kDefaultSeed;
    std::optional<Script> script;    // the script to play, or
    std::optional<BotStrategy> bot;  // the bot that plays (one of the two; neither: nothing)
    std::ostream* trace = nullptr;   // JSON Lines; null: no trace
    // The backend to play on (none: a plain headless one) and what to do with the last frame
    // before the engine goes (false: it failed, and so does the run); a screenshot uses both.
    std::function<std::unique_ptr<HeadlessBackend>()> makeBackend;
    std::function<bool()> beforeShutdown;
    // Played only for its figures (bot statistics): the board's effects for the eye are left out.
    bool unseen = false;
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

}  // namespace Quorvane::App
