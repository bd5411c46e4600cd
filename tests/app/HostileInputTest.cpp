// match3 against hostile command lines and outputs that fail: every failed write is a failed run
// (exit 1 with what failed), input it cannot take is refused with its reason (exit 2) before anything
// plays, and the bounds hold without hanging or running out of memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Match3Process.h"
#include "board/document/LevelFile.h"

namespace Quorvane::App {
namespace {

namespace fs = std::filesystem;

using Testing::Match3Call;
using Testing::ProgramRun;

// Each test gets its own folder and drives match3 as a separate program, so what is checked is
// what a shell user would see: the exit status and the printed text. Write and LevelWith put input
// files in that folder, and Run starts the program there, which is why arguments may name those
// files without a path. Level 1 from the source data is only read; changed copies of it go into
// the folder.
class HostileInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the test's name
        // keeps the tests of one program apart, so no run can remove files another still uses.
        dir_ = fs::path(::testing::TempDir()) /
               ("quorvane-hostile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        level_ = (fs::path(QUORVANE_SOURCE_DATA) / "LevelJson" / "1.json").string();
    }
    void TearDown() override {
        // With an error code remove_all reports a failure there instead of throwing, so a leftover
        // file cannot fail a test that has already passed.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a caller passes the name to match3. Binary mode keeps the byte count exact,
        // which the size limit test relies on.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }

    // Level 1 with one field changed.
    std::string LevelWith(const std::string& name, const std::string& key, const nlohmann::json& value) const {
        std::ifstream in(level_);
        nlohmann::json document = nlohmann::json::parse(in);
        // Assigning through the key replaces the field, or adds it if the document lacks it. The
        // other fields stay as they were, so a refusal or warning can be traced to this one value.
        document[key] = value;
        return Write(name, document.dump());
    }

    // Runs match3 with `arguments` (shell words) in the test's folder, which is also its data home;
    // `output` is where its standard output goes (empty: out.txt, read back).
    ProgramRun Run(const std::string& arguments, const std::string& input = "",
                   const std::string& output = "") const {
        Match3Call call;
        call.dir = dir_;
        call.arguments = arguments;
        call.input = input;
        call.output = output;
        call.environment["QUORVANE_DATA_HOME"] = dir_.string();
        return Testing::RunMatch3(call);
    }

    fs::path dir_;
    std::string level_;
};

TEST_F(HostileInputTest, AnOutputThatCannotBeWrittenFailsTheRunWithWhatFailed) {
    struct Case {
        std::string arguments;
        std::string output;
        std::string says;
    };
    const std::string play = "--headless --level '" + level_ + "' --bot random --seed 5";
    const Case cases[] = {
        {play + " --trace /dev/full", "", "match3: could not write the trace to /dev/full"},
        {"--headless --frames 3 --trace /dev/full", "", "match3: could not write the trace to /dev/full"},
        {"--headless --frames 3 --trace -", "/dev/full", "match3: could not write the trace to standard output"},
        {play + " --trace -", "/dev/full", "match3: could not write the trace to standard output"},
        {play + " --runs 2", "/dev/full", "match3: could not write the summary to standard output"},
        {"--check-level '" + level_ + "'", "/dev/full", "match3: could not write to standard output"},
        // Screenshots and recordings: a full device, and a folder that is not there.
        {"--headless --screenshot /dev/full", "", "Cannot save the frame to /dev/full"},
        {"--headless --screenshot missing/shot.png", "", "Cannot save the frame to missing/shot.png"},
        {"--edit new.json --headless --screenshot /dev/full", "", "Cannot save the frame to /dev/full"},
        {"--level '" + level_ + "' --frames 3 --record /dev/full", "", "match3: cannot write the recording /dev/full"},
        {"--level '" + level_ + "' --frames 3 --record missing/play.script", "",
         "match3: cannot write the recording missing/play.script"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Run(c.arguments, "", c.output);
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << "\n" << run.err;
    }
}

TEST_F(HostileInputTest, InputBeyondItsBoundsIsRefusedWithItsReasonBeforeAnythingPlays) {
    ASSERT_EQ(::mkfifo((dir_ / "pipe.json").c_str(), 0600), 0);
    const std::string big = Write("big.json", std::string(kMaxLevelFileBytes + 1, ' ') + "{}");
    const std::string level = "--headless --level '" + level_ + "' ";
    struct Case {
        std::string arguments;
        std::string input;
        std::string says;
    };
    const Case cases[] = {
        {"--headless --level /dev/zero", "", "cannot read the level file /dev/zero: it is not a regular file"},
        {"--headless --level pipe.json", "", "pipe.json: it is not a regular file"},
        {"--headless --level .", "", "cannot read the level file .: it is a directory"},
        {"--headless --level '" + big + "'", "", "bytes; a level document may hold at most 1048576 bytes"},
        {"--check-level . --headless", "", ".: error: cannot read the level file .: it is a directory"},
        {level + "--script .", "", "the script . is a directory"},
        {level + "--bot random --runs 2147483647", "", "--runs may be at most 100000"},
        {level + "--bot random --runs 4 --jobs 100000", "", "--jobs may be at most 256"},
        {level + "--script -", "stable\nwait 1e300\n", "script line 2: wait 1e300 is longer than 3600 s"},
        {level + "--script -", "frames 2147483647\n", "script line 1: frames 2147483647 is more than 216000"},
        // An endless script, of the level and of the whole game, is refused once it passes its bound.
        {level + "--script /dev/zero", "", "script line 1: the script is longer than 4194304 bytes"},
        {"--headless --script /dev/zero", "", "script line 1: the script is longer than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Run(c.arguments, c.input);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.err << run.out;
        EXPECT_NE((run.err + run.out).find(c.says), std::string::npos) << c.arguments << "\n" << run.err << run.out;
    }
}

TEST_F(HostileInputTest, AMissingContentFolderIsSaidOnceAndRefused) {
    Match3Call call;
    call.dir = dir_;
    call.arguments = "--headless --frames 3";
    call.environment["QUORVANE_DATA_HOME"] = dir_.string();
    call.environment["QUORVANE_DATA_DIR"] = (dir_ / "nowhere").string();
    const ProgramRun run = Testing::RunMatch3(call);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, "match3: the game's content is missing: " + (dir_ / "nowhere").string() +
                           " has no jsontable and art folders (QUORVANE_DATA_DIR names the data folder)\n");
}

// Two copies of the whole game on one data home would each overwrite the other's progress: the second
// is refused while the first plays on, and a killed first copy locks nobody out.
TEST_F(HostileInputTest, ASecondCopyOfTheGameOnTheSameDataHomeIsRefused) {
    // A window game (without a display it runs at its frame rate all the same) until it is killed.
    Match3Call first;
    first.dir = dir_ / "first";
    fs::create_directories(first.dir);
    first.arguments = "--frames 1000000";
    first.environment["QUORVANE_DATA_HOME"] = dir_.string();
    auto playing = std::make_unique<Testing::Match3Process>(first);
    // The lock is taken before the store is opened.
    for (int i = 0; i < 3000 && playing->Running() && !fs::exists(dir_ / "prefs.sqlite3"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(playing->Running()) << playing->ErrorsSoFar();
    ASSERT_TRUE(fs::exists(dir_ / "prefs.sqlite3"));

    const std::string says = "match3: another copy of the game is playing on the data home " + dir_.string() + "\n";
    const ProgramRun headless = Run("--headless --frames 3");
    EXPECT_EQ(headless.status, 1) << headless.err;
    EXPECT_EQ(headless.err, says);
    const ProgramRun window = Run("--frames 3");
    EXPECT_EQ(window.status, 1) << window.err;
    EXPECT_EQ(window.err, says);
    // A level on its own never touches the player's record.
    EXPECT_EQ(Run("--headless --level '" + level_ + "' --frames 3").status, 0);
    EXPECT_TRUE(playing->Running()) << playing->ErrorsSoFar();

    playing.reset();  // killed
    const ProgramRun after = Run("--headless --frames 3");
    EXPECT_EQ(after.status, 0) << after.err;
}

// A libcurl without the functions the game calls is found out before the first request: the
// request fails with one line saying why, and the game goes on with its built-in tables.
TEST_F(HostileInputTest, ALibcurlWithoutTheFunctionsTheGameCallsFailsItsRequestsCleanly) {
    Match3Call call;
    call.dir = dir_;
    call.arguments = "--headless --frames 600 --trace - --content-server https://127.0.0.1:9/";
    call.environment["QUORVANE_DATA_HOME"] = dir_.string();
    call.environment["QUORVANE_LIBCURL"] = QUORVANE_OLD_LIBCURL;
    const ProgramRun run = Testing::RunMatch3(call);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string says = "has no curl_easy_init; no request can be made";
    ASSERT_NE(run.err.find(says), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(says), run.err.rfind(says)) << "said once\n" << run.err;
    EXPECT_NE(run.out.find(R"("name":"Lobby")"), std::string::npos) << "the game went on to the lobby";
}

TEST_F(HostileInputTest, ExtremeNumbersPlayThrough) {
    // Seeds wrap round past 2^64 - 1: the second and third game play seeds 0 and 1.
    const ProgramRun wrapped =
        Run("--headless --level '" + level_ + "' --bot random --runs 3 --jobs 2 --seed 18446744073709551615");
    ASSERT_EQ(wrapped.status, 0) << wrapped.err << wrapped.out;
    const nlohmann::json summary = nlohmann::json::parse(wrapped.out);
    EXPECT_EQ(summary["runs"], 3);
    EXPECT_FALSE(summary.contains("errors")) << wrapped.out;

    // The most moves a document may give: the bot's budget of actions is worked out without overflow.
    const std::string most = LevelWith("most-moves.json", "move_cnt", 2147483647);
    // 2147483647 is the largest signed 32-bit number, so multiplying it or adding to it in that
    // type would overflow. The trace goes to standard output so that the game's outcome can be
    // read from it below.
    const ProgramRun bot = Run("--headless --level '" + most + "' --bot random --seed 2 --trace -");
    ASSERT_EQ(bot.status, 0) << bot.err;
    EXPECT_NE(bot.out.find(R"("outcome":"cleared")"), std::string::npos);
}

// Two calls show the two results: warnings alone leave the status at 0, while one refused document
// makes it 2. A refusal does not stop the check, as the documents named after it are still
// reported.
TEST_F(HostileInputTest, CheckLevelPrintsEveryErrorAndWarningOfEachDocument) {
    const std::string lenient = LevelWith("lenient.json", "drop_data", "20,x,20,20,20,0,0,0");
    // Three columns of plain cells, with some tokens changed.
    auto board = [](std::map<int, std::string> changes) {
        // The tokens run down one column after another, nine to a column: token i lies in column i
        // / 9, row i % 9. Token 25, for example, is column 2, row 7, the place the expected error
        // names.
        std::string text;
        for (int i = 0; i < 27; ++i) {
            if (i) text += '-';
            text += changes.contains(i) ? changes[i] : "TA:BA";
        }
        return text;
    };
    // The changed cell at row 1 drops into row 0, and the plain cell at row 0 drops into row 1, so
    // the two form a loop.
    LevelWith("cycle.json", "board_data", board({{1, "TA.D2:BA"}}));
    LevelWith("colours.json", "board_data", board({{25, "TA:BA.C8"}, {26, "TA:BA.C9"}}));

    const ProgramRun good = Run("--check-level '" + level_ + "' lenient.json");
    EXPECT_EQ(good.status, 0) << good.err;
    // The whole output is compared, so an extra line would fail as well as a missing one. Each
    // document is named just as it was given: level 1 by its full path, the other by its bare
    // name.
    EXPECT_EQ(good.out, level_ + ": ok\n" +
                            "lenient.json: warning: drop_data item 1: yellow weight \"x\" is not a number; read as 0\n"
                            "lenient.json: 0 errors, 1 warning (accepted)\n");

    const ProgramRun bad = Run("--check-level lenient.json cycle.json colours.json missing.json");
    EXPECT_EQ(bad.status, 2) << bad.err;
    const std::string expected =
        "lenient.json: warning: drop_data item 1: yellow weight \"x\" is not a number; read as 0\n"
        "lenient.json: 0 errors, 1 warning (accepted)\n"
        "cycle.json: error: board_data token 1 (column 0, row 1): cells drop into each other: column 0, row 1 "
        "-> column 0, row 0 -> column 0, row 1; a chip would fall round them for ever\n"
        "cycle.json: 1 error, 0 warnings (refused)\n"
        "colours.json: error: board_data token 25 (column 2, row 7): colour \"8\" is out of range 0-6 (0: random)\n"
        "colours.json: error: board_data token 26 (column 2, row 8): colour \"9\" is out of range 0-6 (0: random)\n"
        "colours.json: 2 errors, 0 warnings (refused)\n";
    // What follows the expected text is about missing.json. Only the start of that message is
    // checked, in the next line, so the reason given after it may vary.
    EXPECT_EQ(bad.out.substr(0, expected.size()), expected);
    EXPECT_NE(bad.out.find("missing.json: error: cannot read the level file missing.json"), std::string::npos);
}

}  // namespace
}  // namespace Quorvane::App
