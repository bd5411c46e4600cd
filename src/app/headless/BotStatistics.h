#pragma once
// How many bot games went: wins, the moves left on a win, the goals still open on a loss, and
// how fast the games were played; the summary record that `--runs` prints.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/headless/GameResult.h"
#include "app/headless/Trace.h"

namespace Quorvane::App {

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

}  // namespace Quorvane::App
