// Scripted and bot runs of small levels, read back from their traces. Each run starts and stops its
// own engine, as the command line does, so these tests set up only the folders and the log.
// Boards are pictures of their bottom rows (see BoardFixture.h): the last string is row 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRunFixture.h"
#include "app/LevelSession.h"
#include "app/headless/HeadlessRun.h"

namespace Quorvane::App {
namespace {

using namespace HeadlessTesting;

TEST_F(HeadlessRunTest, AMatchingSwapSpendsOneMoveAndTheLastGoalClearsTheLevel) {
    const Records trace = Play(Level(kThreeReds, "BA.C1:3", 5), "stable\nswap 2 1 2 0\nstable\n");

    // The level start: its sound and the start slide at frame 0; the music when input opens,
    // after the 4.4 s start sequence.
    const Trace::Record* start = Sound(trace, "pt_sfx_ingame_level_start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ((*start)["frame"], 0);
    EXPECT_EQ((*start)["kind"], "effect");
    ASSERT_FALSE(Events(trace, "popup").empty());
    EXPECT_EQ(Events(trace, "popup")[0]["name"], "PopupGameStartSlide");
    const Trace::Record* music = Sound(trace, "pt_bgm_ingame_normal");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ((*music)["kind"], "music");
    EXPECT_NEAR((*music)["time"].get<double>(), 4.4, 1.0 / 60 + 1e-9);

    // The swap animates for 0.2 s, then its turn ends with one move spent and the first combo.
    const Trace::Record* move = Sound(trace, "pt_sfx_ingame_block_move");
    ASSERT_NE(move, nullptr);
    const Records turns = Events(trace, "turn");
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0]["moves"], 4);
    EXPECT_NEAR(turns[0]["time"].get<double>() - (*move)["time"].get<double>(), 0.2, 1.0 / 60 + 1e-9);
    const Trace::Record* combo = Sound(trace, "pt_sfx_ingame_block_break_1");
    ASSERT_NE(combo, nullptr);
    EXPECT_LE((*combo)["frame"].get<int>(), turns[0]["frame"].get<int>());
    EXPECT_EQ(Sound(trace, "pt_sfx_ingame_block_miss"), nullptr);

    // The goal is done: the finale, then the clear popup; the result is the last record.
    const Trace::Record* finale = Sound(trace, "pt_sfx_ingame_level_clear");
    ASSERT_NE(finale, nullptr);
    EXPECT_GT((*finale)["frame"].get<int>(), turns[0]["frame"].get<int>());
    EXPECT_EQ(Events(trace, "popup").back()["name"], "PopupGameClear");
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.back()["event"], "result");
    EXPECT_EQ(trace.back()["outcome"], "cleared");
    const Trace::Record& end = trace[trace.size() - 2];
    EXPECT_EQ(end["event"], "state");
    EXPECT_EQ(end["goals"].dump(), R"({"RedChip":0})");
    EXPECT_EQ(end["running"], false);
    EXPECT_EQ(end["timeScale"], 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(HeadlessRunTest, ACheatTypedInTheScriptRunsAsTheOverlaysButtonRunsIt) {
    const Records trace =
        Play(Level(kThreeReds, "BA.C1:9", 5), "stable\ncheat 1, 3\nwait 1\ncheat 1,0\ncheat 1,fast\n");
    const Records cheats = Events(trace, "cheat");
    ASSERT_EQ(cheats.size(), 3u);
    EXPECT_EQ(cheats[0]["input"], "1,3");
    EXPECT_EQ(cheats[0]["result"], "게임속도 : 3");
    // A second of game time at three times the speed passes in 20 frames of 1/60 s.
    EXPECT_EQ(cheats[1]["frame"].get<int64_t>() - cheats[0]["frame"].get<int64_t>(), 20);
    for (const auto& refused : {cheats[1], cheats[2]}) EXPECT_EQ(refused["result"], "해당 치트 없음");
}

TEST_F(HeadlessRunTest, APopupNamedInTheScriptOpensOverTheLevelAndAnUnknownNameStopsTheRun) {
    const Records trace = Play(Level(kThreeReds, "BA.C1:9", 5), "stable\npopup PopupGamePlay\nframes 2\n");
    const Records popups = Events(trace, "popup");
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back()["name"], "PopupGamePlay");

    HeadlessRunSettings settings;
    settings.level = Level(kThreeReds, "BA.C1:9", 5);
    settings.script = ParseScript("stable\npopup Nope\n").script;
    const HeadlessRunReport report = PlayHeadless(settings);
    EXPECT_EQ(report.exitStatus, 1);
    EXPECT_EQ(report.error, "script line 2: there is no popup Nope to show");
}

TEST_F(HeadlessRunTest, ASwapThatMatchesNothingGoesBackAndCostsNoMove) {
    const Records trace =
        Play(Level(kThreeReds, "BA.C1:3", 5), "stable\nswap 0 1 1 1\nstable\ndump\nend\ndump\n");

    const Trace::Record* there = Sound(trace, "pt_sfx_ingame_block_move");
    const Trace::Record* back = Sound(trace, "pt_sfx_ingame_block_miss");
    ASSERT_NE(there, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR((*back)["time"].get<double>() - (*there)["time"].get<double>(), 0.2, 1.0 / 60 + 1e-9);
    EXPECT_TRUE(Events(trace, "turn").empty());
    // One dump before `end` (the one after it is never reached), then the end's state.
    const Records states = Events(trace, "state");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["moves"], 5);
    EXPECT_EQ(states[0]["running"], true);
    EXPECT_EQ(states[0]["stable"], true);
    EXPECT_EQ(states[0]["goals"].dump(), R"({"RedChip":3})");
    EXPECT_EQ(states[0]["frame"], states[1]["frame"]);
    EXPECT_EQ(trace.back()["outcome"], "running");
}

// The winning swap of kThreeReds (the red at (2, 1) down onto (2, 0)) with a spring jail on either
// cell or a box where the chip would go: the chip only leans over and back. Nothing is swapped or
// spent, no swap sound plays, and the board takes the next move at once (the purple at (3, 1)
// down).
TEST_F(HeadlessRunTest, AJailOnEitherCellOrABoxWhereTheChipWouldGoRefusesTheSwap) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"the moving chip in a jail", {"gbRpcy", "rrgypp"}},
        {"the chip it would trade places with in a jail", {"gbrpcy", "rrGypp"}},
        {"a box where it would go", {"gbrpcy", "rrXypp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Records trace = Play(Level(c.rows, "BA.C1:3", 5),
                                   "stable\ndump\nswap 2 1 2 0\nstable\ndump\nswap 3 1 3 0\nstable\n");
        const Records states = Events(trace, "state");
        ASSERT_GE(states.size(), 2u);
        EXPECT_EQ(states[1]["cells"], states[0]["cells"]);
        EXPECT_EQ(states[1]["moves"], 5);
        EXPECT_EQ(states[1]["goals"].dump(), R"({"RedChip":3})");
        EXPECT_EQ(states[1]["stable"], true);
        EXPECT_EQ(states[1]["running"], true);
        // No sound between the two dumps: neither the swap's nor the way back's.
        for (const auto& r : trace)
            if (r["event"] == "sound" && r["frame"] > states[0]["frame"] && r["frame"] <= states[1]["frame"])
                ADD_FAILURE() << "the refused swap played " << r["name"];
        const Records turns = Events(trace, "turn");
        ASSERT_EQ(turns.size(), 1u);
        EXPECT_GT(turns[0]["frame"], states[1]["frame"]);
        EXPECT_EQ(turns[0]["moves"], 4);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(HeadlessRunTest, TheDumpShowsTheBoardAfterTheFall) {
    const Records trace = Play(Level(kThreeReds, "BA.C1:9", 5), "stable\nswap 2 1 2 0\nstable\ndump\n");

    const Records states = Events(trace, "state");
    ASSERT_FALSE(states.empty());
    std::map<std::pair<int, int>, std::string> bases;
    for (const auto& cell : states[0]["cells"])
        bases[{cell["x"], cell["y"]}] =
            cell["base"].is_null() ? "-" : cell["base"]["type"].get<std::string>();
    // The three reds are gone and the chips of row 1 above them fell in; the rest stayed.
    const std::vector<std::string> row0{"GreenChip",  "BlueChip",   "GreenChip",
                                        "YellowChip", "PurpleChip", "PurpleChip"};
    const std::vector<std::string> row1{"-", "-", "-", "PurpleChip", "CyanChip", "YellowChip"};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(bases[std::pair(x, 0)], row0[x]) << x;
        EXPECT_EQ(bases[std::pair(x, 1)], row1[x]) << x;
    }
    EXPECT_EQ(states[0]["goals"].dump(), R"({"RedChip":6})");
    EXPECT_EQ(states[0]["moves"], 4);
    // Two rows of a nine-row board: seven holes above each of the six columns.
    EXPECT_EQ(states[0]["holes"].size(), 42u);
}

TEST_F(HeadlessRunTest, TheLastMoveWithoutTheGoalsOpensTheOutOfMovesOffer) {
    const Records trace = Play(Level(kThreeReds, "BA.C1:30", 1), "stable\nswap 2 1 2 0\nstable\nstable\n");

    ASSERT_EQ(Events(trace, "turn").size(), 1u);
    EXPECT_EQ(Events(trace, "turn")[0]["moves"], 0);
    EXPECT_EQ(Events(trace, "popup").back()["name"], "PopupOutOfMoves");
    EXPECT_EQ(trace.back()["outcome"], "outOfMoves");
    EXPECT_EQ(trace[trace.size() - 2]["running"], false);
}

TEST_F(HeadlessRunTest, TheSameScriptAndSeedGiveTheSameTraceByteForByte) {
    // The first shipped level: random colours and generators, so the seed matters.
    LevelDocumentRead level =
        LevelSession::ReadDocument(std::filesystem::path(QUORVANE_SOURCE_DATA) / "LevelJson" / "1.json");
    ASSERT_TRUE(level.document) << level.error;
    level.document->tutorial.clear();  // its page would hold the swaps until pressed through
    const std::string script =
        "stable\nswap 3 4 3 5\nwait 0.5\nswap 2 2 3 2\nstable\ndump\ntap 1 1\nframes 10\nswap 0 0 1 "
        "0\nstable\n";

    const std::string first = TraceOf(*level.document, script, 11);
    const std::string second = TraceOf(*level.document, script, 11);
    EXPECT_EQ(first, second);
    EXPECT_GT(Lines(first).size(), 10u);
    EXPECT_NE(TraceOf(*level.document, script, 12), first);
}

// Bot statistics play unseen, without the board's effects for the eye: the games must be the
// very games a watched run plays, trace for trace.
TEST_F(HeadlessRunTest, ABotGamePlayedUnseenIsTheGameAWatchedRunPlays) {
    std::string traces[2];
    for (const bool unseen : {false, true}) {
        HeadlessRunSettings settings;
        settings.level = GeneratedLevel("BA.C1:30", 12);
        settings.seed = 3;
        settings.bot = BotStrategy::Smart;
        settings.unseen = unseen;
        std::ostringstream trace;
        settings.trace = &trace;
        const HeadlessRunReport report = PlayHeadless(settings);
        ASSERT_EQ(report.exitStatus, 0) << report.error;
        traces[unseen] = trace.str();
    }
    EXPECT_EQ(traces[1], traces[0]);
}

TEST_F(HeadlessRunTest, TheBotsGameReplayedAsAScriptIsTheSameGame) {
    // With a tutorial page the bot presses through its phases first, and the script says so.
    for (const std::string page : {"", "SwapBasics"}) {
        SCOPED_TRACE("page '" + page + "'");
        HeadlessRunSettings settings;
        settings.level = GeneratedLevel("BA.C1:6", 20);
        settings.level.tutorial = page;
        settings.seed = 8;
        settings.bot = BotStrategy::Greedy;
        std::ostringstream botTrace;
        settings.trace = &botTrace;
        const HeadlessRunReport bot = PlayHeadless(settings);
        ASSERT_EQ(bot.exitStatus, 0) << bot.error;
        ASSERT_EQ(bot.outcome, RunOutcome::Cleared);
        std::size_t presses = 0;
        for (std::size_t at = bot.botScript.find("press BtnNext\n"); at != std::string::npos;
             at = bot.botScript.find("press BtnNext\n", at + 1))
            ++presses;
        EXPECT_EQ(presses, page.empty() ? 0u : 2u) << "one press a phase: swapping, then the goals";

        // The bot draws from its own generator, so the game's draws are the same without it.
        HeadlessRunReport replay;
        EXPECT_EQ(TraceOf(settings.level, bot.botScript, 8, &replay), botTrace.str());
        EXPECT_EQ(replay.game.frames, bot.game.frames);
    }
}

TEST_F(HeadlessRunTest, AStableThatNeverComesStopsTheRunAfterTwoMinutesOfGameTime) {
    // A document the level start refuses: no level ever takes input, so the board is never
    // "still while the level accepts input".
    PacketGameInfo refused = Level(kThreeReds, "BA.C1:3", 5);
    refused.clear_condition = "";
    std::ostringstream trace;
    HeadlessRunSettings settings;
    settings.level = refused;
    settings.script = ParseScript("frames 2\nstable\ndump\n").script;
    settings.trace = &trace;
    const HeadlessRunReport report = PlayHeadless(settings);

    EXPECT_EQ(report.exitStatus, 1);
    EXPECT_EQ(report.error, "script line 2: the board did not settle within 120 s of game time");
    const Records records = Lines(trace.str());
    // The run still ends its trace: the state at the end and the result, 7200 frames later.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records.back()["outcome"], "running");
    EXPECT_EQ(records[records.size() - 2]["frame"], 2 + 7200);
    EXPECT_FALSE(errors.empty());
}

}  // namespace
}  // namespace Quorvane::App
