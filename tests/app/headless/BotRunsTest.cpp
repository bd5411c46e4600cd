#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <stdexcept>

#include "HeadlessRunFixture.h"
#include "app/headless/BotRuns.h"
#include "app/headless/HeadlessRun.h"

namespace Quorvane::App {
namespace {

using namespace HeadlessTesting;

TEST(BotRunsTest, AGameResultTravelsThroughOneLineAndBadLinesAreRefused) {
    GameResult r;
    // The largest 64-bit unsigned value: it fits neither a signed 64-bit integer nor a double
    // exactly, so a detour through either would change it.
    r.seed = 18446744073709551615ull;
    r.goalsLeft = {{"RedChip", 5}, {"Box", 2}};
    r.frames = 2000;
    r.seconds = 0.05;
    // Quotes and a line break inside the text must be escaped, or the result would no longer fit
    // on one line.
    r.error = "the game stopped: \"quoted\"\nnew line";
    const std::string line = EncodeGameResult(r);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    GameResult back;
    ASSERT_TRUE(DecodeGameResult(line, back));
    EXPECT_EQ(back, r);

    // Filled with values of its own, so that a decoder which writes some fields before it refuses
    // the line is noticed.
    GameResult kept;
    kept.seed = 7;
    kept.won = true;
    kept.movesLeft = 7;
    // The bad lines go from text that is not complete JSON, through an array and missing fields,
    // to a seed given as text and a goal without its count.
    for (const char* bad :
         {"", "{", "[]", R"({"seed":1})",
          R"({"seed":"1","won":false,"movesLeft":0,"goals":[],"frames":0,"seconds":0})",
          R"({"seed":1,"won":false,"movesLeft":0,"goals":[["RedChip"]],"frames":0,"seconds":0})"}) {
        GameResult untouched = kept;
        EXPECT_FALSE(DecodeGameResult(bad, untouched)) << bad;
        EXPECT_EQ(untouched, kept) << bad;
    }
}

// Set in the workers only: the parent must never see it change.
int gamesPlayedHere = 0;

// Leaves the seed field unset on purpose for the test below, which expects RunInWorkers to fill it
// in.
GameResult PlayBySeed(uint64_t seed) {
    ++gamesPlayedHere;
    GameResult r;
    r.won = seed % 2 == 0;
    r.movesLeft = static_cast<int32_t>(seed);
    r.frames = static_cast<int64_t>(::getpid());  // which process played it
    return r;
}

// Seven games from seed 100 on three workers: the first plays 100, 103 and 106, the second 101 and
// 104, the third 102 and 105.
TEST(BotRunsTest, WorkersPlayEverySeedOnceInTheirOwnProcessesAndResultsComeBackInSeedOrder) {
    const std::vector<GameResult> results = RunInWorkers(7, 3, 100, PlayBySeed);

    ASSERT_EQ(results.size(), 7u);
    std::set<int64_t> processes;
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].seed, 100 + i);
        EXPECT_EQ(results[i].movesLeft, static_cast<int32_t>(100 + i));
        // The index can stand for the seed here only because the first seed, 100, is even.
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

// Seed 3 fails with an exception the worker can catch and report; seed 4 ends the whole process
// with SIGABRT, which is signal 6.
GameResult PlayOrFail(uint64_t seed) {
    if (seed == 3) throw std::runtime_error("no level");
    if (seed == 4) std::abort();
    GameResult r;
    r.won = true;
    return r;
}

// The exception costs only game 3, and its worker goes on to 5 and 7. The abort in game 4 also
// loses game 6, which that worker had still to play, while its finished games 0 and 2 keep their
// results.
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

// Eight workers for two games still give just two results, for seeds 5 and 6.
TEST(BotRunsTest, MoreJobsThanGamesAndNoGamesAtAllAreFine) {
    EXPECT_TRUE(RunInWorkers(0, 4, 1, PlayBySeed).empty());
    const std::vector<GameResult> two = RunInWorkers(2, 8, 5, PlayBySeed);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].seed, 6u);
    EXPECT_TRUE(two[1].error.empty());
}

TEST_F(HeadlessRunTest, AGameDoesNotDependOnTheGamesPlayedBeforeItInTheSameProcess) {
    const PacketGameInfo level = GeneratedLevel("BA.C1:12", 8);
    // One worker plays 21, 22, 23 one after another; another process plays 23 alone.
    const std::vector<GameResult> inARow =
        RunInWorkers(3, 1, 21, [&](uint64_t seed) { return PlayBotGame(level, BotStrategy::Random, seed); });
    const std::vector<GameResult> alone =
        RunInWorkers(1, 1, 23, [&](uint64_t seed) { return PlayBotGame(level, BotStrategy::Random, seed); });
    ASSERT_EQ(inARow.size(), 3u);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_TRUE(alone[0].error.empty()) << alone[0].error;
    // Index 2 of the row is seed 23, the third after 21 and 22, so state left over from the first
    // two games would show as a difference here.
    EXPECT_EQ(inARow[2].frames, alone[0].frames);
    EXPECT_EQ(inARow[2].won, alone[0].won);
    EXPECT_EQ(inARow[2].movesLeft, alone[0].movesLeft);
    EXPECT_EQ(inARow[2].goalsLeft, alone[0].goalsLeft);
    // Different seeds do make different games.
    EXPECT_NE(inARow[0].frames, inARow[1].frames);
}

}  // namespace
}  // namespace Quorvane::App
