#pragma once
// Many bot games at once: N games with the seeds seed, seed + 1, ... played by J worker processes,
// and one summary of how they went.
//
// Workers are fork()ed processes rather than threads because the game keeps process-wide state
// (the engine, the singletons, the sound and popup listeners): each worker plays its games one
// after another in its own copy of that state. Worker j plays the games j, j + J, j + 2J, ... and
// sends one JSON line per game back through a pipe; a worker that dies leaves its unplayed games
// as errors rather than hanging or losing the others.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/headless/Trace.h"

namespace Quorvane::App {

// One game as the summary needs it.
struct GameResult {
    uint64_t seed = 0;
    bool won = false;
    int32_t movesLeft = 0;
    std::vector<std::pair<std::string, int32_t>> goalsLeft;  // BoardIngredient name -> count, in goal order
    int64_t frames = 0;                                      // frames the game simulated
    double seconds = 0;                                      // wall-clock seconds the worker spent on it
    std::string error;  // not empty: the game could not be played to its end

    friend bool operator==(const GameResult&, const GameResult&) = default;
};

// One JSON line per game, as the workers send it; decoding refuses what it cannot read.
std::string EncodeGameResult(const GameResult& result);
bool DecodeGameResult(const std::string& line, GameResult& out);

// Nearest-rank percentiles of a list of whole numbers (the smallest value with at least p % of
// the list at or below it), and the mean.
struct Distribution {
    double mean = 0;
    int32_t p10 = 0, p50 = 0, p90 = 0;
};
Distribution Distribute(std::vector<int32_t> values);

struct BotSummary {
    int32_t runs = 0;
    int32_t wins = 0;
    int32_t errors = 0;   // games that could not be played (not counted as losses)
    double winRate = 0;   // wins / (runs - errors)
    bool anyWin = false;  // movesLeftOnWins is meaningful
    Distribution movesLeftOnWins;
    bool anyLoss = false;          // the loss figures are meaningful
    double goalsLeftOnLosses = 0;  // mean of the summed goal counts still open at a loss
    std::vector<std::pair<std::string, double>> goalsLeftOnLossesByGoal;  // mean per goal
    int64_t frames = 0;                                                   // all games together
    double wallSeconds = 0;                                               // the whole batch
    int32_t jobs = 1;
    double framesPerSecond = 0;        // frames / wallSeconds, all workers together
    double framesPerSecondPerJob = 0;  // frames / the seconds the workers spent in games
    std::vector<std::string> errorTexts;
};

BotSummary Summarize(const std::vector<GameResult>& results, double wallSeconds, int32_t jobs);
// {"runs":..,"wins":..,"winRate":..,"movesLeftOnWins":{"mean","p10","p50","p90"}|null,
//  "goalsLeftOnLosses":{"mean":..,"byGoal":{..}}|null,"frames":..,"seconds":..,
//  "framesPerSecond":..,"framesPerSecondPerJob":..,"realTimePerJob":..,"jobs":..[,"errors":..]}
Trace::Record SummaryRecord(const BotSummary& summary);

// Plays game i (seed firstSeed + i) for i in [0, runs) on `jobs` forked workers and returns the
// results in seed order. `play` runs in the worker; an exception it throws becomes that game's
// error. A worker that ends before sending all its games gives each missing one an error naming
// how the worker ended.
using PlayGame = std::function<GameResult(uint64_t seed)>;
std::vector<GameResult> RunInWorkers(int32_t runs, int32_t jobs, uint64_t firstSeed, const PlayGame& play);

}  // namespace Quorvane::App
