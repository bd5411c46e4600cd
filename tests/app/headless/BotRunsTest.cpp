#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <stdexcept>

#include "app/headless/BotRuns.h"

namespace Quorvane::App {
namespace {

TEST(BotRunsTest, PercentilesAreNearestRankOnTheSortedList) {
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

GameResult Lost(uint64_t seed, int32_t red, int32_t box) {
    GameResult r;
    r.seed = seed;
    r.goalsLeft = {{"RedChip", red}, {"Box", box}};
    r.frames = 2000;
    r.seconds = 0.05;
    return r;
}

TEST(BotRunsTest, TheSummaryCountsWinsMovesLeftAndWhatLossesLeftOpen) {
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
    EXPECT_DOUBLE_EQ(s.goalsLeftOnLosses, 2.5);
    ASSERT_EQ(s.goalsLeftOnLossesByGoal.size(), 2u);
    EXPECT_EQ(s.goalsLeftOnLossesByGoal[0], (std::pair<std::string, double>{"RedChip", 2}));
    EXPECT_EQ(s.goalsLeftOnLossesByGoal[1], (std::pair<std::string, double>{"Box", 0.5}));
    EXPECT_EQ(s.frames, 6000);
    EXPECT_DOUBLE_EQ(s.framesPerSecond, 12000);
    EXPECT_DOUBLE_EQ(s.framesPerSecondPerJob, 6000 / 0.2);

    const Trace::Record j = SummaryRecord(s);
    EXPECT_EQ(j["winRate"], 0.5);
    EXPECT_EQ(j["movesLeftOnWins"].dump(), R"({"mean":6.0,"p10":4,"p50":4,"p90":8})");
    EXPECT_EQ(j["goalsLeftOnLosses"].dump(), R"({"mean":2.5,"byGoal":{"RedChip":2.0,"Box":0.5}})");
    EXPECT_EQ(j["realTimePerJob"], 500);
    EXPECT_EQ(j["errors"], 1);
    EXPECT_EQ(j["errorTexts"][0], "seed 9: stable timed out");
}

TEST(BotRunsTest, ASummaryWithoutWinsOrLossesSaysSoWithNulls) {
    const Trace::Record onlyWins = SummaryRecord(Summarize({Won(1, 2)}, 1, 1));
    EXPECT_TRUE(onlyWins["goalsLeftOnLosses"].is_null());
    EXPECT_FALSE(onlyWins.contains("errors"));
    const Trace::Record onlyLosses = SummaryRecord(Summarize({Lost(1, 2, 2)}, 1, 1));
    EXPECT_TRUE(onlyLosses["movesLeftOnWins"].is_null());
    EXPECT_EQ(onlyLosses["winRate"], 0);
}

TEST(BotRunsTest, AGameResultTravelsThroughOneLineAndBadLinesAreRefused) {
    GameResult r = Lost(18446744073709551615ull, 5, 2);
    r.error = "the game stopped: \"quoted\"\nnew line";
    const std::string line = EncodeGameResult(r);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    GameResult back;
    ASSERT_TRUE(DecodeGameResult(line, back));
    EXPECT_EQ(back, r);

    for (const char* bad :
         {"", "{", "[]", R"({"seed":1})",
          R"({"seed":"1","won":false,"movesLeft":0,"goals":[],"frames":0,"seconds":0})",
          R"({"seed":1,"won":false,"movesLeft":0,"goals":[["RedChip"]],"frames":0,"seconds":0})"}) {
        GameResult untouched = Won(7, 7);
        EXPECT_FALSE(DecodeGameResult(bad, untouched)) << bad;
        EXPECT_EQ(untouched, Won(7, 7)) << bad;
    }
}

// Set in the workers only: the parent must never see it change.
int gamesPlayedHere = 0;

GameResult PlayBySeed(uint64_t seed) {
    ++gamesPlayedHere;
    GameResult r;
    r.won = seed % 2 == 0;
    r.movesLeft = static_cast<int32_t>(seed);
    r.frames = static_cast<int64_t>(::getpid());  // which process played it
    return r;
}

TEST(BotRunsTest, WorkersPlayEverySeedOnceInTheirOwnProcessesAndResultsComeBackInSeedOrder) {
    const std::vector<GameResult> results = RunInWorkers(7, 3, 100, PlayBySeed);

    ASSERT_EQ(results.size(), 7u);
    std::set<int64_t> processes;
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].seed, 100 + i);
        EXPECT_EQ(results[i].movesLeft, static_cast<int32_t>(100 + i));
        EXPECT_EQ(results[i].won, i % 2 == 0);
        EXPECT_TRUE(results[i].error.empty()) << results[i].error;
        EXPECT_NE(results[i].frames, ::getpid());
        processes.insert(results[i].frames);
    }
    EXPECT_EQ(processes.size(), 3u);
    // Games j, j + 3, ... share worker j.
    EXPECT_EQ(results[0].frames, results[3].frames);
    EXPECT_EQ(results[1].frames, results[4].frames);
    EXPECT_EQ(gamesPlayedHere, 0);
}

GameResult PlayOrFail(uint64_t seed) {
    if (seed == 3) throw std::runtime_error("no level");
    if (seed == 4) std::abort();
    GameResult r;
    r.won = true;
    return r;
}

TEST(BotRunsTest, AGameThatThrowsOrAWorkerThatDiesLeavesErrorsOnlyWhereGamesWereLost) {
    // Two workers: seeds 0, 2, 4, 6 on the first, 1, 3, 5, 7 on the second.
    const std::vector<GameResult> results = RunInWorkers(8, 2, 0, PlayOrFail);

    ASSERT_EQ(results.size(), 8u);
    for (uint64_t seed : {0, 1, 2, 5, 7}) {
        EXPECT_TRUE(results[seed].error.empty()) << seed << ": " << results[seed].error;
        EXPECT_TRUE(results[seed].won) << seed;
    }
    EXPECT_EQ(results[3].error, "the game stopped: no level");
    for (uint64_t seed : {4, 6}) {
        EXPECT_EQ(results[seed].seed, seed);
        EXPECT_NE(results[seed].error.find("signal 6"), std::string::npos) << results[seed].error;
    }
}

TEST(BotRunsTest, MoreJobsThanGamesAndNoGamesAtAllAreFine) {
    EXPECT_TRUE(RunInWorkers(0, 4, 1, PlayBySeed).empty());
    const std::vector<GameResult> two = RunInWorkers(2, 8, 5, PlayBySeed);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].seed, 6u);
    EXPECT_TRUE(two[1].error.empty());
}

}  // namespace
}  // namespace Quorvane::App
