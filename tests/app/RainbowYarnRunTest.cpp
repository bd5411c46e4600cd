// A fired rainbow yarn in a whole headless level, read from the trace: it holds no cell while it
// runs, so it falls into a gap opened beneath it like any chip, and the board counts as still
// while it spins; the level's end still waits for the colour it is about to clear.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../board/BoardFixture.h"
#include "RunSandboxTest.h"
#include "SmallLevel.h"
#include "app/headless/HeadlessRun.h"

namespace Quorvane::App {
namespace {

using BoardTesting::Picture;

class RainbowYarnRunTest : public Testing::RunSandboxTest {};

// Three reds, the yarn beside one of them, and under the yarn a row a swap turns into three greens.
// Nothing is generated, so every chip is one the picture placed.
PacketGameInfo YarnAboveAMatch() {
    return Testing::SmallLevel(Picture({
                                   "byrcy",
                                   "rWryc",
                                   "gcggb",
                               }),
                               "BA.C1:3", 2, 90);
}

std::string BaseAt(const Trace::Record& state, int x, int y) {
    for (const Trace::Record& cell : state["cells"])
        if (cell["x"] == x && cell["y"] == y) return cell["base"].is_null() ? "" : cell["base"]["type"];
    return "hole";
}

TEST_F(RainbowYarnRunTest, ItFallsWhileItRunsAndTheLastMoveEndsInTheClearNotInTheOutOfMovesOffer) {
    // The yarn swapped onto the red at (2, 1) clears the three reds 0.9 s after it fires; two frames
    // later the last move matches the greens under it, and the yarn drops into (2, 0).
    std::ostringstream trace;
    HeadlessRunSettings settings;
    settings.level = YarnAboveAMatch();
    settings.seed = 3;
    settings.trace = &trace;
    settings.script = ParseScript(
                          "stable\n"
                          "swap 1 1 2 1\n"
                          "frames 2\n"
                          "swap 0 0 1 0\n"
                          "frames 40\n"
                          "dump\n"
                          "wait 8\n")
                          .script;
    const HeadlessRunReport report = PlayHeadless(settings);
    ASSERT_EQ(report.exitStatus, 0) << report.error;
    EXPECT_EQ(report.outcome, RunOutcome::Cleared) << trace.str();

    std::vector<Trace::Record> states;
    std::vector<std::string> popups;
    int64_t lastMove = -1, fired = -1, popped = -1;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        const Trace::Record record = Trace::Record::parse(line);
        const int64_t frame = record["frame"];
        if (record["event"] == "state") states.push_back(record);
        if (record["event"] == "popup") popups.push_back(record["name"]);
        if (record["event"] == "turn" && record["moves"] == 0) lastMove = frame;
        if (record["event"] == "sound" && record["name"] == "pt_sfx_ingame_block_5x1_use") fired = frame;
        // The first chips to pop after the greens of the last move are the yarn's reds.
        if (record["event"] == "sound" && record["name"] == "pt_sfx_ingame_block_break" && lastMove >= 0 &&
            frame > lastMove && popped < 0)
            popped = frame;
    }
    ASSERT_GE(states.size(), 1u);
    ASSERT_GE(fired, 0);
    ASSERT_GT(lastMove, fired);

    // Mid-run: the yarn has fallen into the gap under it and the red above followed it; nothing
    // moves any more, but the yarn is still spinning and its reds are all still there.
    const Trace::Record& midRun = states.front();
    EXPECT_LT(midRun["frame"].get<int64_t>(), fired + 54);
    EXPECT_EQ(BaseAt(midRun, 2, 0), "RainbowBall");
    EXPECT_EQ(BaseAt(midRun, 2, 1), "RedChip");
    EXPECT_EQ(BaseAt(midRun, 2, 2), "");
    EXPECT_EQ(midRun["moves"], 0);
    EXPECT_TRUE(midRun["stable"]);
    EXPECT_EQ(midRun["goals"]["RedChip"], 3);

    // The level waited for the yarn: its reds completed the goal, so the finale ran and the clear
    // popup came; the out-of-moves offer never showed.
    EXPECT_EQ(popups, (std::vector<std::string>{"PopupGameStartSlide", "PopupGameClear"})) << trace.str();
    EXPECT_EQ(popped, fired + 54) << "0.3 s of spin, 0.1 s per red, 0.3 s more";
    const Trace::Record& last = states.back();
    EXPECT_EQ(last["goals"]["RedChip"], 0);
}

}  // namespace
}  // namespace Quorvane::App
