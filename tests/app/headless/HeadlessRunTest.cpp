// Scripted and bot runs of small levels, read back from their traces. Each run starts and stops its
// own engine, as the command line does, so these tests set up only the folders and the log.
// Boards are pictures of their bottom rows (see BoardFixture.h): the last string is row 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../board/BoardFixture.h"
#include "Match3Process.h"
#include "RunSandboxTest.h"
#include "ScratchFolder.h"
#include "app/CommandLine.h"
#include "app/LevelSession.h"
#include "app/headless/BotRuns.h"
#include "app/headless/HeadlessMain.h"
#include "app/headless/HeadlessRun.h"
#include "framework/Debug.h"

namespace Quorvane::App {
namespace {

using BoardTesting::Picture;
using Records = std::vector<Trace::Record>;
using Testing::Match3Call;
using Testing::ProgramRun;

// Row 1: g b r p c y; row 0: r r g y p p. The red chip at (2, 1) moved down completes three reds in
// row 0; the chips above fall into the gap and nothing else matches. The purple chip at (3, 1)
// moved down would complete three purples, so a move is left afterwards and no shuffle mixes the
// board. No generators: nothing new comes in.
const std::vector<std::string> kThreeReds{"gbrpcy", "rrgypp"};

PacketGameInfo Level(const std::vector<std::string>& rows, const std::string& goals, int moves) {
    PacketGameInfo info;
    info.gid = 3;
    info.move_cnt = moves;
    info.powerup = 100;
    info.clear_condition = goals;
    info.drop_data = "20,20,20,20,20,20,0,0";
    info.board_data = Picture(rows);
    return info;
}

class HeadlessRunTest : public Testing::RunSandboxTest {
protected:
    void SetUp() override {
        RunSandboxTest::SetUp();
        Debug::SetConsoleSink([this](LogType type, const std::string& message, const std::string&) {
            if (type == LogType::Error || type == LogType::Exception) errors.push_back(message);
        });
    }

    // Plays the script and returns the trace text.
    std::string TraceOf(const PacketGameInfo& level, const std::string& script, uint64_t seed = 5,
                        HeadlessRunReport* report = nullptr) {
        ScriptParseResult parsed = ParseScript(script);
        EXPECT_TRUE(parsed.script) << parsed.error->ToString();
        std::ostringstream trace;
        HeadlessRunSettings settings;
        settings.level = level;
        settings.seed = seed;
        settings.script = parsed.script;
        settings.trace = &trace;
        HeadlessRunReport result = PlayHeadless(settings);
        EXPECT_EQ(result.exitStatus, 0) << result.error;
        if (report) *report = result;
        return trace.str();
    }
    Records Play(const PacketGameInfo& level, const std::string& script, uint64_t seed = 5) {
        return Lines(TraceOf(level, script, seed));
    }
    static Records Lines(const std::string& text) {
        Records records;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) records.push_back(Trace::Record::parse(line));
        return records;
    }
    static Records Events(const Records& all, const std::string& event) {
        Records found;
        for (const auto& r : all)
            if (r["event"] == event) found.push_back(r);
        return found;
    }
    // The first effect sound of that name, or null.
    static const Trace::Record* Sound(const Records& all, const std::string& name) {
        for (const auto& r : all)
            if (r["event"] == "sound" && r["name"] == name) return &r;
        return nullptr;
    }

    std::vector<std::string> errors;
};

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

// Generators on every column above four rows of random colours.
PacketGameInfo GeneratedLevel(const std::string& goals, int moves) {
    return Level({"SSSS", "????", "????", "????", "????"}, goals, moves);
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
        EXPECT_EQ(presses, page.empty() ? 0u : 3u) << "one press a phase";

        // The bot draws from its own generator, so the game's draws are the same without it.
        HeadlessRunReport replay;
        EXPECT_EQ(TraceOf(settings.level, bot.botScript, 8, &replay), botTrace.str());
        EXPECT_EQ(replay.game.frames, bot.game.frames);
    }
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
    EXPECT_EQ(inARow[2].frames, alone[0].frames);
    EXPECT_EQ(inARow[2].won, alone[0].won);
    EXPECT_EQ(inARow[2].movesLeft, alone[0].movesLeft);
    EXPECT_EQ(inARow[2].goalsLeft, alone[0].goalsLeft);
    // Different seeds do make different games.
    EXPECT_NE(inARow[0].frames, inARow[1].frames);
}

// --- the command line's part

struct CommandRun {
    int status;
    std::string out, err;
};

class HeadlessMainTest : public HeadlessRunTest {
protected:
    CommandRun Main(const std::vector<std::string>& args, const PacketGameInfo& level,
                    const std::string& input = "") {
        std::vector<const char*> argv{"match3", "--headless"};
        for (const std::string& a : args) argv.push_back(a.c_str());
        const CommandLineResult parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_TRUE(parsed.options) << parsed.error;
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = parsed.options ? RunHeadlessMain(*parsed.options, level, in, out, err) : -1;
        return {status, out.str(), err.str()};
    }
};

TEST_F(HeadlessMainTest, AScriptThatCannotBeRunIsRefusedWithItsLineBeforeAnythingPlays) {
    struct Case {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"stable\n\njump 1\n", "script line 3: unknown command 'jump'"},
        {"stable\nswap 5 0 6 0\n", "script line 2: position off the 6 x 9 board"},
        {"# top\ntap 0 9\n", "script line 2: position off the 6 x 9 board"},
        {"wait soon\n", "script line 1: 'soon' is not a number of seconds"},
        {"swap 1 1 2\n", "script line 1: expected 'swap X1 Y1 X2 Y2'"},
    };
    for (const Case& c : cases) {
        const CommandRun run =
            Main({"--script", "-", "--trace", "-"}, Level(kThreeReds, "BA.C1:3", 5), c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << "nothing was played: " << run.out;
    }
}

TEST_F(HeadlessMainTest, OptionsThatDoNotGoTogetherAreRefused) {
    const PacketGameInfo level = Level(kThreeReds, "BA.C1:3", 5);
    EXPECT_EQ(Main({"--bot", "clever"}, level).status, 2);
    EXPECT_EQ(Main({"--bot", "greedy", "--script", "-"}, level).status, 2);
    EXPECT_EQ(Main({"--runs", "3"}, level).status, 2);
    const CommandRun noFile = Main({"--script", "/nonexistent/moves.txt"}, level);
    EXPECT_EQ(noFile.status, 2);
    EXPECT_NE(noFile.err.find("/nonexistent/moves.txt"), std::string::npos);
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

TEST(HeadlessOptionsTest, ThePlayOptionsTakeTheirValuesAndRefuseBadOnes) {
    auto parse = [](std::vector<const char*> args) {
        args.insert(args.begin(), "match3");
        return ParseCommandLine(static_cast<int>(args.size()), args.data());
    };
    const CommandLineResult good = parse({"--headless", "--bot", "greedy", "--runs", "200", "--jobs", "4",
                                          "--trace", "-", "--script", "s.txt"});
    ASSERT_TRUE(good.options) << good.error;
    EXPECT_EQ(good.options->bot, "greedy");
    EXPECT_EQ(good.options->runs, 200);
    EXPECT_EQ(good.options->jobs, 4);
    EXPECT_EQ(good.options->trace, "-");
    EXPECT_EQ(good.options->script, "s.txt");
    EXPECT_EQ(parse({}).options->jobs, 1);

    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--runs", "0"}, "--runs needs a number of at least 1"},
        {{"--jobs", "two"}, "--jobs needs a number of at least 1"},
        {{"--runs"}, "--runs needs"},
        {{"--script"}, "--script needs a value"},
        {{"--trace", ""}, "--trace needs a value"},
    };
    for (const Case& c : cases) {
        const CommandLineResult result = parse(c.args);
        EXPECT_FALSE(result.options) << c.says;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    }
}

TEST_F(HeadlessMainTest, TheBotClearsAnEasyLevelAndDeclinesTheExtraMovesOnAHardOne) {
    // One red goal of three in twenty moves: the greedy bot clears it.
    const PacketGameInfo easy = GeneratedLevel("BA.C1:3", 20);
    const CommandRun won = Main({"--bot", "greedy", "--trace", "-", "--seed", "3"}, easy);
    ASSERT_EQ(won.status, 0) << won.err;
    const Records wonTrace = Lines(won.out);
    EXPECT_EQ(wonTrace.back()["outcome"], "cleared");
    EXPECT_FALSE(Events(wonTrace, "turn").empty());

    // Far too many reds for two moves: the offer opens, the bot closes it, the fail popup shows.
    const PacketGameInfo hard = GeneratedLevel("BA.C1:300", 2);
    const CommandRun lost = Main({"--bot", "random", "--trace", "-", "--seed", "3"}, hard);
    ASSERT_EQ(lost.status, 0) << lost.err;
    const Records lostTrace = Lines(lost.out);
    EXPECT_EQ(Events(lostTrace, "turn").size(), 2u);
    std::vector<std::string> popups;
    for (const auto& p : Events(lostTrace, "popup")) popups.push_back(p["name"]);
    EXPECT_EQ(popups, (std::vector<std::string>{"PopupGameStartSlide", "PopupOutOfMoves", "PopupGameFail"}));
    EXPECT_EQ(lostTrace.back()["outcome"], "failed");
}

TEST_F(HeadlessMainTest, ManyBotRunsPrintOneSummary) {
    const PacketGameInfo easy = GeneratedLevel("BA.C1:3", 20);
    const CommandRun run = Main({"--bot", "greedy", "--runs", "4", "--jobs", "2", "--seed", "40"}, easy);
    ASSERT_EQ(run.status, 0) << run.err;
    const Trace::Record summary = Trace::Record::parse(run.out);
    EXPECT_EQ(summary["runs"], 4);
    EXPECT_EQ(summary["wins"], 4);
    EXPECT_EQ(summary["winRate"], 1);
    EXPECT_TRUE(summary["movesLeftOnWins"].is_object());
    EXPECT_TRUE(summary["goalsLeftOnLosses"].is_null());
    EXPECT_GT(summary["frames"].get<int64_t>(), 0);
    EXPECT_GT(summary["framesPerSecondPerJob"].get<double>(), 0);
    EXPECT_EQ(summary["jobs"], 2);
}

// --- the program itself

// Runs match3 with the arguments (shell words) and `input` on its standard input, in a folder of
// its own that is also its data home.
ProgramRun RunMatch3(const std::string& arguments, const std::string& input) {
    const Testing::ScratchFolder home("match3");
    Match3Call call;
    call.dir = home.path();
    call.arguments = arguments;
    call.input = input;
    call.environment["QUORVANE_DATA_HOME"] = call.dir.string();
    return Testing::RunMatch3(call);
}

TEST(Match3Headless, TheProgramPlaysAScriptFromItsInputAndWritesNothingButTheTraceToItsOutput) {
    const Testing::ScratchFolder files("levels");
    nlohmann::json document = Level(kThreeReds, "BA.C1:3", 5);
    const std::string level = files.File("three-reds.json", document.dump());
    const ProgramRun run = RunMatch3("--headless --level '" + level + "' --seed 4 --script - --trace -",
                                     "stable\nswap 2 1 2 0 # three reds\nstable\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line, last;
    int count = 0;
    for (; std::getline(lines, line); ++count) {
        const Trace::Record record = Trace::Record::parse(line, nullptr, false);
        ASSERT_TRUE(record.is_object()) << "not a trace record: " << line;
        last = line;
    }
    EXPECT_GT(count, 5);
    EXPECT_NE(last.find(R"("outcome":"cleared")"), std::string::npos) << last;
}

TEST(Match3Headless, ARefusedDocumentOrAScriptWithoutALevelEndsWithStatusTwoAndTheReason) {
    const Testing::ScratchFolder files("levels");
    const std::string broken = files.File("broken.json", R"({"move_cnt": 5, "clear_condition": "BA.C1:3"})");
    const ProgramRun refused =
        RunMatch3("--headless --level '" + broken + "' --script - --trace -", "stable\n");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("level document refused"), std::string::npos) << refused.err;
    EXPECT_TRUE(refused.out.empty()) << refused.out;

    // Without a level the script plays the whole game, where a board command before a level has
    // started is a fault of the script, named at once.
    const auto home = files / "home";
    std::filesystem::create_directories(home);
    const ProgramRun noLevel =
        RunMatch3("--headless --data-home '" + home.string() + "' --script - --trace -", "stable\n");
    EXPECT_EQ(noLevel.status, 1);
    EXPECT_NE(noLevel.err.find("script line 1: no level is running"), std::string::npos) << noLevel.err;

    nlohmann::json document = Level(kThreeReds, "BA.C1:3", 5);
    const std::string level = files.File("three-reds.json", document.dump());
    const ProgramRun badLine =
        RunMatch3("--headless --level '" + level + "' --script -", "stable\nstable 2\n");
    EXPECT_EQ(badLine.status, 2);
    EXPECT_NE(badLine.err.find("script line 2: expected 'stable'"), std::string::npos) << badLine.err;

    const ProgramRun headlessRecord = RunMatch3("--headless --level '" + level + "' --record r.txt", "");
    EXPECT_EQ(headlessRecord.status, 2);
    EXPECT_NE(headlessRecord.err.find("--record needs a window"), std::string::npos) << headlessRecord.err;
    // A recording of the whole game is not a level's script.
    const ProgramRun wholeGameScript =
        RunMatch3("--headless --level '" + level + "' --script -", "seed 3\nplayer new\nframes 2\n");
    EXPECT_EQ(wholeGameScript.status, 2);
    EXPECT_NE(wholeGameScript.err.find("script line 2: a recording of the whole game"), std::string::npos)
        << wholeGameScript.err;
}

TEST(Match3Headless, AScriptsSeedPlaysWhenTheCommandLineNamesNoneAndGivesWayToOneThatDoes) {
    const Testing::ScratchFolder files("levels");
    nlohmann::json document = Level({"??????", "??????", "??????"}, "BA.C1:30", 5);
    const std::string level = files.File("random-colours.json", document.dump());
    auto trace = [&](const std::string& seedOption, const std::string& script) {
        const ProgramRun run =
            RunMatch3("--headless --level '" + level + "' " + seedOption + " --script - --trace -", script);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    };
    const std::string seven = trace("--seed 7", "dump\n");
    EXPECT_EQ(trace("", "seed 7\ndump\n"), seven);
    EXPECT_EQ(trace("--seed 7", "seed 8\ndump\n"), seven);
    EXPECT_NE(trace("", "seed 8\ndump\n"), seven);
}

}  // namespace
}  // namespace Quorvane::App
