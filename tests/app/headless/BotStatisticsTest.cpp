/*
 * Checks the arithmetic that turns a list of game results into a summary and then into a JSON
 * record. Won and Lost build results with known figures, Summarize adds them up with the elapsed
 * seconds and the number of jobs, and SummaryRecord writes the outcome out. The expected numbers
 * can all be worked out by hand from those two helpers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/headless/BotStatistics.h"

namespace Quorvane::App {
namespace {

// Nearest rank picks a value from the list and never interpolates: for ten values p90 is the 9th
// smallest, and for {0, 20} p50 is the 1st, 0, and p90 the 2nd, 20.
TEST(BotStatisticsTest, PercentilesAreNearestRankOnTheSortedList) {
    struct Case {
        std::vector<int32_t> values;
        double mean;
        int32_t p10, p50, p90;
    };
    const Case cases[] = {
        {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 5.5, 1, 5, 9},
        {{4}, 4, 4, 4, 4},
        {{0, 20}, 10, 0, 0, 20},
        {{3, 1, 2}, 2, 1, 2, 3},
    };
    for (const Case& c : cases) {
        const Distribution d = Distribute(c.values);
        EXPECT_DOUBLE_EQ(d.mean, c.mean);
        EXPECT_EQ(d.p10, c.p10);
        EXPECT_EQ(d.p50, c.p50);
        EXPECT_EQ(d.p90, c.p90);
    }
    // An empty list gives zeros instead of dividing by its size.
    const Distribution none = Distribute({});
    EXPECT_EQ(none.mean, 0);
    EXPECT_EQ(none.p50, 0);
}

GameResult Won(uint64_t seed, int32_t movesLeft) {
    GameResult r;
    r.seed = seed;
    r.won = true;
    r.movesLeft = movesLeft;
    r.goalsLeft = {{"RedChip", 0}, {"Box", 0}};
    r.frames = 1000;
    r.seconds = 0.05;
    return r;
}

// The won flag keeps its default, which is what makes this a loss.
GameResult Lost(uint64_t seed, int32_t red, int32_t box) {
    GameResult r;
    r.seed = seed;
    r.goalsLeft = {{"RedChip", red}, {"Box", box}};
    r.frames = 2000;
    r.seconds = 0.05;
    return r;
}

TEST(BotStatisticsTest, TheSummaryCountsWinsMovesLeftAndWhatLossesLeftOpen) {
    GameResult broken;
    broken.seed = 9;
    broken.error = "stable timed out";
    const std::vector<GameResult> results{Won(1, 4), Lost(2, 3, 1), Won(3, 8), Lost(4, 1, 0), broken};

    const BotSummary s = Summarize(results, 0.5, 2);
    EXPECT_EQ(s.runs, 5);
    EXPECT_EQ(s.wins, 2);
    EXPECT_EQ(s.errors, 1);
    EXPECT_DOUBLE_EQ(s.winRate, 0.5);  // of the four games that were played
    EXPECT_DOUBLE_EQ(s.movesLeftOnWins.mean, 6);
    // The losses leave 3 + 1 and 1 + 0 goals open, 5 over two games. By goal that is 4 / 2 for
    // RedChip and 1 / 2 for Box.
    EXPECT_DOUBLE_EQ(s.goalsLeftOnLosses, 2.5);
    ASSERT_EQ(s.goalsLeftOnLossesByGoal.size(), 2u);
    EXPECT_EQ(s.goalsLeftOnLossesByGoal[0], (std::pair<std::string, double>{"RedChip", 2}));
    EXPECT_EQ(s.goalsLeftOnLossesByGoal[1], (std::pair<std::string, double>{"Box", 0.5}));
    EXPECT_EQ(s.frames, 6000);
    // 6000 frames over the 0.5 seconds passed to Summarize. The rate per job divides by the games'
    // own seconds instead, four times 0.05.
    EXPECT_DOUBLE_EQ(s.framesPerSecond, 12000);
    EXPECT_DOUBLE_EQ(s.framesPerSecondPerJob, 6000 / 0.2);

    const Trace::Record j = SummaryRecord(s);
    EXPECT_EQ(j["winRate"], 0.5);
    // Comparing the dumped text also fixes the order of the keys.
    EXPECT_EQ(j["movesLeftOnWins"].dump(), R"({"mean":6.0,"p10":4,"p50":4,"p90":8})");
    EXPECT_EQ(j["goalsLeftOnLosses"].dump(), R"({"mean":2.5,"byGoal":{"RedChip":2.0,"Box":0.5}})");
    EXPECT_EQ(j["realTimePerJob"], 500);
    EXPECT_EQ(j["errors"], 1);
    EXPECT_EQ(j["errorTexts"][0], "seed 9: stable timed out");
}

// Null keeps "no such games" apart from a real zero, such as the win rate of a run with losses
// only.
TEST(BotStatisticsTest, ASummaryWithoutWinsOrLossesSaysSoWithNulls) {
    const Trace::Record onlyWins = SummaryRecord(Summarize({Won(1, 2)}, 1, 1));
    EXPECT_TRUE(onlyWins["goalsLeftOnLosses"].is_null());
    EXPECT_FALSE(onlyWins.contains("errors"));
    const Trace::Record onlyLosses = SummaryRecord(Summarize({Lost(1, 2, 2)}, 1, 1));
    EXPECT_TRUE(onlyLosses["movesLeftOnWins"].is_null());
    EXPECT_EQ(onlyLosses["winRate"], 0);
}

}  // namespace
}  // namespace Quorvane::App
