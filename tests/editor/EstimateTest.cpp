// Bot games in worker processes of the game itself: the figures add up over the games, the editor's
// poll never waits, and a program that cannot be started gives errors instead of a hang.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editor/Estimate.h"

namespace Quorvane::Editor {
namespace {

// Two rows: g b r p c y over r r g y p p; the red at (2, 1) moved down makes three reds. No
// generator, so the goal of five reds can never be met: every game is lost.
std::string TwoRowLevel(const std::string& goals) {
    const char* top = "gbrpcy";
    const char* bottom = "rrgypp";
    auto colour = [](char c) { return std::to_string(std::string("rygcbp").find(c) + 1); };
    std::string board;
    for (int column = 0; column < 6; ++column) {
        for (int row = 0; row < 7; ++row) board += "O-";
        board += "TA:BA.C" + colour(top[column]) + "-TA:BA.C" + colour(bottom[column]);
        if (column < 5) board += "-";
    }
    return R"({"gid": 3, "move_cnt": 5, "powerup": 100, "clear_condition": ")" + goals +
           R"(", "drop_data": "20,20,20,20,20,20,0,0", "board_data": ")" + board + R"("})";
}

void RunToEnd(Estimate& estimate) {
    const auto start = std::chrono::steady_clock::now();
    while (estimate.running() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        estimate.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(estimate.running());
}

TEST(Estimate, TheGamesOfEachBotAreCountedAsTheyFinish) {
    struct Case {
        const char* goals;
        int32_t wins;
    };
    for (const Case& c : {Case{"BA.C1:3", 3}, Case{"BA.C1:5", 0}}) {
        EstimateSettings settings;
        settings.program = QUORVANE_MATCH3_EXE;
        settings.levelJson = TwoRowLevel(c.goals);
        settings.bots = {"greedy", "random"};
        settings.games = 3;
        settings.jobs = 2;
        Estimate estimate;
        std::string error;
        ASSERT_TRUE(estimate.Start(settings, error)) << error;
        EXPECT_TRUE(estimate.running());
        EXPECT_EQ(estimate.total(), 6);
        RunToEnd(estimate);
        EXPECT_EQ(estimate.finished(), 6);
        EXPECT_DOUBLE_EQ(estimate.progress(), 1.0);
        const BotEstimate& greedy = estimate.results()[0];
        EXPECT_EQ(greedy.bot, "greedy");
        EXPECT_EQ(greedy.games, 3);
        EXPECT_EQ(greedy.errors, 0);
        EXPECT_EQ(greedy.wins, c.wins) << c.goals;
        if (c.wins > 0) {
            EXPECT_EQ(greedy.movesLeftOnWins.size(), 3u);
            EXPECT_GT(greedy.MedianMovesLeftOnWins(), 0);
            EXPECT_LE(greedy.MeanMovesLeftOnWins(), 4.0) << "at least one move is spent";
        } else {
            EXPECT_EQ(greedy.goalsLeftOnLosses.size(), 3u);
            EXPECT_GT(greedy.MeanGoalsLeftOnLosses(), 0);
            EXPECT_GT(greedy.goalsLeftByGoal.at("RedChip"), 0);
        }
        EXPECT_EQ(estimate.results()[1].games, 3);
    }
}

TEST(Estimate, AProgramThatCannotStartGivesErrorsAndEnds) {
    EstimateSettings settings;
    settings.program = "/nonexistent/match3";
    settings.levelJson = TwoRowLevel("BA.C1:3");
    settings.bots = {"greedy"};
    settings.games = 2;
    Estimate estimate;
    std::string error;
    ASSERT_TRUE(estimate.Start(settings, error));
    RunToEnd(estimate);
    EXPECT_EQ(estimate.results()[0].errors, 2);
    EXPECT_EQ(estimate.results()[0].WinRate(), 0);
}

}  // namespace
}  // namespace Quorvane::Editor
