// The headless level run of the command line and of the match3 program: its options, a script or
// a bot played from them, the trace or the summary written, and what it refuses before anything
// plays.
#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRunFixture.h"
#include "Match3Process.h"
#include "ScratchFolder.h"
#include "app/CommandLine.h"
#include "app/headless/BotRuns.h"
#include "app/headless/HeadlessMain.h"

namespace Quorvane::App {
namespace {

using namespace HeadlessTesting;
using Testing::Match3Call;
using Testing::ProgramRun;

// --- the command line's part

struct CommandRun {
    // What RunHeadlessMain returned, or -1 when the options did not parse and nothing was run.
    int status;
    std::string out, err;
};

// Runs the command line's headless part inside the test process, with string streams in place of
// the standard ones. The level is handed over as an object, so no level file is needed.
class HeadlessMainTest : public HeadlessRunTest {
protected:
    // Passes the arguments through the real option parser and then to RunHeadlessMain. The input
    // text is what "--script -" reads, and "--trace -" ends up in the returned out.
    CommandRun Main(const std::vector<std::string>& args, const PacketGameInfo& level,
                    const std::string& input = "") {
        std::vector<const char*> argv{"match3", "--headless"};
        // argv borrows the characters of the strings in args, which the caller keeps alive for the
        // whole call.
        for (const std::string& a : args) argv.push_back(a.c_str());
        const CommandLineResult parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        // ASSERT cannot be used in a function that returns a value, so a failed parse is recorded
        // here and the run is skipped below.
        EXPECT_TRUE(parsed.options) << parsed.error;
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = parsed.options ? RunHeadlessMain(*parsed.options, level, in, out, err) : -1;
        return {status, out.str(), err.str()};
    }
};

// All of these scripts fail before play, some on their wording and some on the size of the board.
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
        // The trace was asked for on the standard output, so a single played frame or event could
        // show up here.
        EXPECT_TRUE(run.out.empty()) << "nothing was played: " << run.out;
    }
}

// Main expects the parser to accept every one of these command lines, so the status 2 comes from
// RunHeadlessMain: an unknown bot, a bot together with a script, runs without a bot, and a script
// file that is not there.
TEST_F(HeadlessMainTest, OptionsThatDoNotGoTogetherAreRefused) {
    const PacketGameInfo level = Level(kThreeReds, "BA.C1:3", 5);
    EXPECT_EQ(Main({"--bot", "clever"}, level).status, 2);
    EXPECT_EQ(Main({"--bot", "greedy", "--script", "-"}, level).status, 2);
    EXPECT_EQ(Main({"--runs", "3"}, level).status, 2);
    const CommandRun noFile = Main({"--script", "/nonexistent/moves.txt"}, level);
    EXPECT_EQ(noFile.status, 2);
    EXPECT_NE(noFile.err.find("/nonexistent/moves.txt"), std::string::npos);
}

TEST_F(HeadlessMainTest, TheBotClearsAnEasyLevelAndDeclinesTheExtraMovesOnAHardOne) {
    // One red goal of three in twenty moves: the greedy bot clears it.
    const PacketGameInfo easy = GeneratedLevel("BA.C1:3", 20);
    const CommandRun won = Main({"--bot", "greedy", "--trace", "-", "--seed", "3"}, easy);
    ASSERT_EQ(won.status, 0) << won.err;
    const Records wonTrace = Lines(won.out);
    // The run's outcome is read from the last record of the trace.
    EXPECT_EQ(wonTrace.back()["outcome"], "cleared");
    EXPECT_FALSE(Events(wonTrace, "turn").empty());

    // Far too many reds for two moves: the offer opens, the bot closes it, the fail popup shows.
    const PacketGameInfo hard = GeneratedLevel("BA.C1:300", 2);
    const CommandRun lost = Main({"--bot", "random", "--trace", "-", "--seed", "3"}, hard);
    ASSERT_EQ(lost.status, 0) << lost.err;
    const Records lostTrace = Lines(lost.out);
    // One turn for each of the two moves the level grants; a third would mean the bot had taken
    // the extra moves.
    EXPECT_EQ(Events(lostTrace, "turn").size(), 2u);
    std::vector<std::string> popups;
    for (const auto& p : Events(lostTrace, "popup")) popups.push_back(p["name"]);
    // The whole list is compared, so an additional popup or another order fails, and the slide at
    // the start of the level belongs to it.
    EXPECT_EQ(popups, (std::vector<std::string>{"PopupGameStartSlide", "PopupOutOfMoves", "PopupGameFail"}));
    EXPECT_EQ(lostTrace.back()["outcome"], "failed");
}

TEST_F(HeadlessMainTest, ManyBotRunsPrintOneSummary) {
    const PacketGameInfo easy = GeneratedLevel("BA.C1:3", 20);
    const CommandRun run = Main({"--bot", "greedy", "--runs", "4", "--jobs", "2", "--seed", "40"}, easy);
    ASSERT_EQ(run.status, 0) << run.err;
    // The entire output is parsed as one JSON value. Anything after it, such as a line per game,
    // would make the parse throw.
    const Trace::Record summary = Trace::Record::parse(run.out);
    EXPECT_EQ(summary["runs"], 4);
    EXPECT_EQ(summary["wins"], 4);
    EXPECT_EQ(summary["winRate"], 1);
    // All four games are won, so there are figures for the wins, and those for the losses are null
    // instead of zeros.
    EXPECT_TRUE(summary["movesLeftOnWins"].is_object());
    EXPECT_TRUE(summary["goalsLeftOnLosses"].is_null());
    // Frame counts and speed are only required to be positive; the speed depends on the machine.
    EXPECT_GT(summary["frames"].get<int64_t>(), 0);
    EXPECT_GT(summary["framesPerSecondPerJob"].get<double>(), 0);
    EXPECT_EQ(summary["jobs"], 2);
}

// Tools that sum games played in several places take them one by one: the same games, in seed
// order, whatever the workers.
TEST_F(HeadlessMainTest, WithGamesManyBotRunsPrintOneLinePerGameInSeedOrder) {
    const PacketGameInfo easy = GeneratedLevel("BA.C1:3", 20);
    // Seeds count up from the one given, so three runs from 40 play 40, 41 and 42. With two
    // workers a later seed may finish first, which the order check at the end would reveal.
    const CommandRun run = Main({"--bot", "greedy", "--runs", "3", "--jobs", "2", "--seed", "40", "--games"}, easy);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<uint64_t> seeds;
    for (std::string line; std::getline(lines, line);) {
        GameResult game;
        // Each line has to decode by itself, so any heading or summary between the games fails
        // here.
        ASSERT_TRUE(DecodeGameResult(line, game)) << line;
        EXPECT_TRUE(game.won);
        EXPECT_GT(game.frames, 0);
        seeds.push_back(game.seed);
    }
    EXPECT_EQ(seeds, (std::vector<uint64_t>{40, 41, 42}));
}

// --- the program itself

// Runs match3 with the arguments (shell words) and `input` on its standard input, in a folder of
// its own that is also its data home.
ProgramRun RunMatch3(const std::string& arguments, const std::string& input) {
    // Lives until the function returns, and thus until the program has ended and its output has
    // been collected.
    const Testing::ScratchFolder home("match3");
    Match3Call call;
    call.dir = home.path();
    // The text is split by a shell, which is why callers put paths in single quotes.
    call.arguments = arguments;
    call.input = input;
    // Points the program's data at the scratch folder instead of the home of whoever runs the
    // tests.
    call.environment["QUORVANE_DATA_HOME"] = call.dir.string();
    return Testing::RunMatch3(call);
}

// Goes the whole way of a user's call: the level is written to a file, the script arrives on the
// standard input, and every line of the output has to be a trace record.
TEST(Match3Headless, TheProgramPlaysAScriptFromItsInputAndWritesNothingButTheTraceToItsOutput) {
    const Testing::ScratchFolder files("levels");
    nlohmann::json document = Level(kThreeReds, "BA.C1:3", 5);
    const std::string level = files.File("three-reds.json", document.dump());
    // The script moves the red chip at (2, 1) down to (2, 0), completing the three reds the goal
    // asks for. The remark after the command also shows that a comment may follow on the same
    // line.
    const ProgramRun run = RunMatch3("--headless --level '" + level + "' --seed 4 --script - --trace -",
                                     "stable\nswap 2 1 2 0 # three reds\nstable\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line, last;
    int count = 0;
    for (; std::getline(lines, line); ++count) {
        // With exceptions turned off, a line that is not JSON gives a discarded value, which is no
        // object, so the assertion can print the line.
        const Trace::Record record = Trace::Record::parse(line, nullptr, false);
        ASSERT_TRUE(record.is_object()) << "not a trace record: " << line;
        last = line;
    }
    // Only a lower bound: it keeps a nearly empty output from passing the loop above.
    EXPECT_GT(count, 5);
    // Searched as plain text, so it relies on records being written without spaces around the
    // colon.
    EXPECT_NE(last.find(R"("outcome":"cleared")"), std::string::npos) << last;
}

// Tells two kinds of failure apart: status 2 for input refused before play, status 1 for a script
// that fails while it is being played.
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
    // "stable" is a valid command, so the script parses; it fails only when played with no level
    // running, hence 1 and not 2.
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

// A window game without --seed deals other boards on every launch, and its recording names the seed
// it played; --seed still fixes it.
TEST(Match3Window, EachLaunchPlaysASeedOfItsOwnAndTheRecordingNamesIt) {
    const Testing::ScratchFolder files("recordings");
    const std::string level = QUORVANE_SOURCE_DATA "/LevelJson/1.json";
    // Records a short window run and returns what follows "seed " in the file, or "none" if no
    // line starts that way.
    auto recordedSeed = [&](const std::string& name, const std::string& seed) {
        const std::string file = (files.path() / name).string();
        const ProgramRun run = RunMatch3("--level '" + level + "' --frames 3 " + seed + " --record '" + file + "'", "");
        EXPECT_EQ(run.status, 0) << run.err;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("seed ")) return line.substr(5);
        return std::string("none");
    };
    const std::string first = recordedSeed("a.script", ""), second = recordedSeed("b.script", "");
    // Needed beside the next check: a first recording without a seed line would also differ from a
    // second one that has it.
    EXPECT_NE(first, "none");
    EXPECT_NE(first, second);
    EXPECT_EQ(recordedSeed("c.script", "--seed 9"), "9");
}

// Compares whole traces as text, so two runs count as the same only if they match to the last
// character.
TEST(Match3Headless, AScriptsSeedPlaysWhenTheCommandLineNamesNoneAndGivesWayToOneThatDoes) {
    const Testing::ScratchFolder files("levels");
    // The cells are left to random colours, so the board that "dump" writes depends on the seed; a
    // fixed picture would look the same under any seed.
    nlohmann::json document = Level({"??????", "??????", "??????"}, "BA.C1:30", 5);
    const std::string level = files.File("random-colours.json", document.dump());
    auto trace = [&](const std::string& seedOption, const std::string& script) {
        const ProgramRun run =
            RunMatch3("--headless --level '" + level + "' " + seedOption + " --script - --trace -", script);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    };
    // The reference: seed 7 from the command line, with a script that names none.
    const std::string seven = trace("--seed 7", "dump\n");
    EXPECT_EQ(trace("", "seed 7\ndump\n"), seven);
    // The command line's 7 wins over the script's 8, so the trace equals the reference.
    EXPECT_EQ(trace("--seed 7", "seed 8\ndump\n"), seven);
    // Guards the two checks above, which would also pass if every seed gave the same trace.
    EXPECT_NE(trace("", "seed 8\ndump\n"), seven);
}

}  // namespace
}  // namespace Quorvane::App
