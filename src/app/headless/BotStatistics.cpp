/*
 * Folds a batch of game results into one summary and turns that into a JSON record. Summarize
 * sorts each game into error, win or loss; wins feed Distribute, losses feed the goal means, and
 * frames and seconds are added up for failed games too. SummaryRecord rounds only what it writes,
 * so the summary itself keeps full precision.
 */
#include "app/headless/BotStatistics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace Quorvane::App {
namespace {

// `scale` is the number of steps per unit: 1000 keeps three decimals (0.66667 becomes 0.667), 10
// keeps one.
double Rounded(double value, double scale = 1000.0) {
    return std::round(value * scale) / scale;
}

}  // namespace

Distribution Distribute(std::vector<int32_t> values) {
    Distribution d;
    if (values.empty()) return d;
    std::sort(values.begin(), values.end());
    const double n = static_cast<double>(values.size());
    d.mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    // Ranks count from 1. For the values 3, 5, 8, 9 the 10th percentile has rank ceil(0.4) = 1 and
    // gives 3, the 50th has rank 2 and gives 5, and the 90th has rank ceil(3.6) = 4 and gives 9.
    // The clamp keeps the index inside the list.
    auto rank = [&](double p) {
        const auto k = static_cast<std::size_t>(std::ceil(p / 100.0 * n));
        return values[std::clamp<std::size_t>(k, 1, values.size()) - 1];
    };
    d.p10 = rank(10);
    d.p50 = rank(50);
    d.p90 = rank(90);
    return d;
}

BotSummary Summarize(const std::vector<GameResult>& results, double wallSeconds, int32_t jobs) {
    BotSummary s;
    s.runs = static_cast<int32_t>(results.size());
    s.jobs = jobs;
    s.wallSeconds = wallSeconds;
    std::vector<int32_t> movesLeft;
    std::vector<std::string> goalOrder;
    std::map<std::string, double> goalSums;
    double lossTotal = 0;
    int32_t losses = 0;
    double gameSeconds = 0;
    for (const GameResult& r : results) {
        s.frames += r.frames;
        gameSeconds += r.seconds;
        if (!r.error.empty()) {
            ++s.errors;
            s.errorTexts.push_back("seed " + std::to_string(r.seed) + ": " + r.error);
            continue;
        }
        if (r.won) {
            ++s.wins;
            movesLeft.push_back(r.movesLeft);
            continue;
        }
        ++losses;
        for (const auto& [name, count] : r.goalsLeft) {
            // The map sorts by name, so the order of first appearance is kept separately. The test
            // must come before the addition, which inserts the key.
            if (!goalSums.contains(name)) goalOrder.push_back(name);
            goalSums[name] += count;
            lossTotal += count;
        }
    }
    // Of 10 runs with 2 errors and 6 wins, 8 count as played and the win rate is 0.75.
    const int32_t played = s.runs - s.errors;
    s.winRate = played > 0 ? static_cast<double>(s.wins) / played : 0;
    s.anyWin = !movesLeft.empty();
    s.movesLeftOnWins = Distribute(std::move(movesLeft));
    s.anyLoss = losses > 0;
    if (s.anyLoss) {
        s.goalsLeftOnLosses = lossTotal / losses;
        // Divides by all losses, not just those where this goal was open: 4 left in one of two
        // losses gives 2. The means per goal therefore add up to the overall mean.
        for (const std::string& name : goalOrder)
            s.goalsLeftOnLossesByGoal.emplace_back(name, goalSums[name] / losses);
    }
    // Two workers busy for 10 seconds side by side with 12000 frames in all give 1200 a second for
    // the batch but 600 per job.
    s.framesPerSecond = wallSeconds > 0 ? static_cast<double>(s.frames) / wallSeconds : 0;
    s.framesPerSecondPerJob = gameSeconds > 0 ? static_cast<double>(s.frames) / gameSeconds : 0;
    return s;
}

Trace::Record SummaryRecord(const BotSummary& s) {
    Trace::Record j;
    j["runs"] = s.runs;
    j["wins"] = s.wins;
    j["winRate"] = Rounded(s.winRate);
    if (s.anyWin) {
        j["movesLeftOnWins"] = Trace::Record{{"mean", Rounded(s.movesLeftOnWins.mean)},
                                             {"p10", s.movesLeftOnWins.p10},
                                             {"p50", s.movesLeftOnWins.p50},
                                             {"p90", s.movesLeftOnWins.p90}};
    } else {
        // Null tells "no game was won" apart from wins with 0 moves left.
        j["movesLeftOnWins"] = nullptr;
    }
    if (s.anyLoss) {
        Trace::Record byGoal = Trace::Record::object();
        for (const auto& [name, mean] : s.goalsLeftOnLossesByGoal) byGoal[name] = Rounded(mean);
        j["goalsLeftOnLosses"] =
            Trace::Record{{"mean", Rounded(s.goalsLeftOnLosses)}, {"byGoal", std::move(byGoal)}};
    } else {
        j["goalsLeftOnLosses"] = nullptr;
    }
    j["frames"] = s.frames;
    j["seconds"] = Rounded(s.wallSeconds);
    j["jobs"] = s.jobs;
    j["framesPerSecond"] = std::round(s.framesPerSecond);
    j["framesPerSecondPerJob"] = std::round(s.framesPerSecondPerJob);
    // How many times faster than the game's own 60 frames a second one worker plays.
    j["realTimePerJob"] = Rounded(s.framesPerSecondPerJob / 60.0, 10.0);
    if (s.errors > 0) {
        j["errors"] = s.errors;
        j["errorTexts"] = s.errorTexts;
    }
    return j;
}

}  // namespace Quorvane::App
