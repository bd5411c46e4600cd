// The difficulty report plays the game's own levels as the difficulty table was measured, and
// draws what it measured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/headless/DifficultyChart.h"
#include "app/headless/DifficultyReport.h"
#include "app/headless/DifficultyTable.h"
#include "platform/Paths.h"

#ifdef QUORVANE_HAVE_SDL
#include <cairo.h>
#endif

namespace Quorvane::App {
namespace {

// The path comes from a macro the build has to define. The tests only read below it; everything
// they write goes under dir_.
const std::filesystem::path kData(QUORVANE_SOURCE_DATA);

// Gives each test an empty scratch folder and puts the content folder back afterwards. Paths keeps
// that folder as static state, so a test that sets it would otherwise change what the next one
// reads.
class DifficultyReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test programs running side by side out of each other's folder.
        // Tests within one process get the same name again, so each relies on TearDown having
        // removed the folder.
        dir_ = std::filesystem::temp_directory_path() / ("quorvane-report-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The reset matters most after the curve test, whose content folder lies inside dir_ and
        // vanishes with the next line.
        Paths::SetContentDirForTesting({});
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

// Plays real games through MeasureDifficulty, compares each level with its entry in the shipped
// table, then passes the same figures to the chart.
TEST_F(DifficultyReportTest, ItPlaysEveryPlannedLevelAsTheTableWasMeasuredAndDrawsTheChart) {
    Paths::SetContentDirForTesting(kData);
    std::ifstream tableFile(kData / "levels" / "difficulty.json");
    const nlohmann::json table = nlohmann::json::parse(tableFile);
    // The table's guard figures hold only for the seed they were played on. If the constants and
    // the table part ways, the test stops here instead of comparing different games.
    ASSERT_EQ(table["first"].get<uint64_t>(), kReportFirstSeed);
    ASSERT_EQ(table["runs"].get<int32_t>(), kReportRuns);

    // One game a bot and level on the table's first seed, which the table's guard games replay too.
    ReportPlan plan;
    plan.runs = 1;
    plan.jobs = 2;
    std::ostringstream progress;
    const ReportMeasurement measured = MeasureDifficulty(plan, progress);
    ASSERT_TRUE(measured.error.empty()) << measured.error;
    // An ASSERT, because the loop below uses level numbers as indexes into the table's list.
    ASSERT_EQ(measured.levels.size(), table["levels"].size());
    for (const LevelFigures& level : measured.levels) {
        SCOPED_TRACE("level " + std::to_string(level.level));
        // Levels count from 1 and the JSON list from 0, so level 45 is entry 44.
        const nlohmann::json& entry = table["levels"][static_cast<std::size_t>(level.level - 1)];
        EXPECT_EQ(level.band, entry["band"].get<std::string>());
        EXPECT_EQ(level.greedy.runs + level.smart.runs, 2);
        EXPECT_EQ(level.greedy.errors + level.smart.errors, 0);
        // A negative guard value marks a lost game. With one run per bot, 4 expects one win and a
        // median of exactly 4, while -1 expects no win and leaves the median unread.
        const int movesLeft = entry["guardMovesLeft"][0].get<int>();
        EXPECT_EQ(level.smart.wins, movesLeft >= 0 ? 1 : 0);
        if (movesLeft >= 0) {
            EXPECT_EQ(level.smart.movesLeftOnWins.p50, movesLeft);
        }
    }
    // The count 45 is written out here, so a table with more or fewer levels needs this text
    // changed as well. The bot's figures after "greedy " are left open.
    EXPECT_NE(progress.str().find("report: level 45 of 45: greedy "), std::string::npos) << progress.str();

#ifdef QUORVANE_HAVE_SDL
    const std::filesystem::path file = dir_ / "difficulty.png";
    std::string error;
    ASSERT_TRUE(DrawDifficultyChart(measured.levels, plan, file, error)) << error;
    cairo_surface_t* picture = cairo_image_surface_create_from_png(file.c_str());
    // Cairo hands back a surface even when reading fails and keeps the failure in its status, so a
    // null check would not notice a broken picture.
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(picture), kChartWidth);
    EXPECT_EQ(cairo_image_surface_get_height(picture), kChartHeight);
    cairo_surface_destroy(picture);

    // A picture that cannot be written is said so, not taken for written.
    EXPECT_FALSE(DrawDifficultyChart(measured.levels, plan, dir_, error));
    // The target of that call is the folder dir_ itself, which cannot be written as a file; the
    // reason has to come back in error.
    EXPECT_FALSE(error.empty());
#endif
}

// Each case builds a small content folder with one thing wrong and expects status 2, the reason on
// err, an empty out and no chart.
TEST_F(DifficultyReportTest, APlanItCannotReadIsNamedAndNothingIsPlayed) {
    // The real document of level 1 is read once, so that in the cases that include it the fault
    // lies elsewhere.
    const std::string level1 = [] {
        std::ifstream in(kData / "LevelJson" / "1.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    const std::string bands = R"({"intro":{"low":90,"high":100}})";
    struct Case {
        std::string curve;  // empty: none
        bool withLevel;
        // A part of the expected message, searched for anywhere in err.
        std::string error;
    };
    const Case cases[] = {
        {"", true, "levels/curve.json is not among the game's content"},
        {"{not json", true, "has no \"bands\" object and \"levels\" list"},
        {R"({"bands":)" + bands + R"(,"levels":[]})", true, "has no \"bands\" object and \"levels\" list"},
        {R"({"bands":)" + bands + R"(,"levels":["steep"]})", true, "level 1 names no band"},
        {R"({"bands":)" + bands + R"(,"levels":["intro"]})", false, "which has no document LevelJson/1"},
        {R"({"bands":)" + bands + R"(,"levels":["intro","intro"]})", true, "which has no document LevelJson/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        const std::filesystem::path content = dir_ / "content";
        // Files of the case before must not survive: the case without a level document would
        // otherwise find the LevelJson/1.json written earlier and fail for another reason.
        std::filesystem::remove_all(content);
        std::filesystem::create_directories(content / "levels");
        std::filesystem::create_directories(content / "LevelJson");
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the report reads it.
        if (!c.curve.empty()) std::ofstream(content / "levels" / "curve.json") << c.curve;
        if (c.withLevel) std::ofstream(content / "LevelJson" / "1.json") << level1;
        Paths::SetContentDirForTesting(content);

        std::ostringstream out, err;
        EXPECT_EQ(RunDifficultyReport(dir_ / "chart.png", ReportPlan{}, nullptr, out, err), 2);
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find("report: level"), std::string::npos) << "nothing was played";
        EXPECT_TRUE(out.str().empty());
        EXPECT_FALSE(std::filesystem::exists(dir_ / "chart.png"));
    }
}

// --report --table: a table measured elsewhere is drawn, its bands from the game's curve.
TEST_F(DifficultyReportTest, ATableMeasuredElsewhereGivesTheFiguresItHolds) {
    // The table is passed by its path below, but the curve that supplies low and high is looked up
    // in the content folder, so that has to be set too.
    Paths::SetContentDirForTesting(kData);
    std::ifstream tableFile(kData / "levels" / "difficulty.json");
    const nlohmann::json table = nlohmann::json::parse(tableFile);
    // The same file is also parsed as plain JSON above, which gives the reader's results something
    // independent to be compared with.
    const TableRead read = ReadDifficultyTable(kData / "levels" / "difficulty.json");
    ASSERT_TRUE(read.measured.error.empty()) << read.measured.error;
    EXPECT_EQ(read.plan.runs, table["runs"].get<int32_t>());
    EXPECT_EQ(read.plan.firstSeed, table["first"].get<uint64_t>());
    ASSERT_EQ(read.measured.levels.size(), table["levels"].size());
    for (const LevelFigures& level : read.measured.levels) {
        SCOPED_TRACE("level " + std::to_string(level.level));
        const nlohmann::json& entry = table["levels"][static_cast<std::size_t>(level.level - 1)];
        EXPECT_EQ(level.band, entry["band"].get<std::string>());
        EXPECT_LE(level.low, level.high);
        // Each pair ties a key of the JSON entry to the matching member, so both bots go through
        // the same checks.
        for (auto [bot, summary] : {std::pair{"greedy", &level.greedy}, std::pair{"smart", &level.smart}}) {
            const nlohmann::json& figures = entry[bot];
            EXPECT_EQ(summary->wins, figures["wins"].get<int32_t>());
            // The tolerance is half a unit of the third decimal, enough for a rate rounded to
            // three places: 2 wins in 3 is 0.66667, and 0.667 differs from it by 0.00033.
            EXPECT_NEAR(summary->winRate, figures["winRate"].get<double>(), 0.0005);
            EXPECT_EQ(summary->anyWin, !figures["movesLeftOnWins"].is_null());
            if (summary->anyWin) {
                EXPECT_EQ(summary->movesLeftOnWins.p90, figures["movesLeftOnWins"]["p90"].get<int32_t>());
            }
        }
    }
}

TEST_F(DifficultyReportTest, ATableItCannotReadIsNamedAndNothingIsDrawn) {
    Paths::SetContentDirForTesting(kData);
    // A valid set of figures: one win in two runs, with all three percentiles. The cases below
    // damage a copy of it.
    const std::string bot = R"({"runs":2,"wins":1,"movesLeftOnWins":{"p10":1,"p50":2,"p90":3}})";
    const std::string level = R"({"level":1,"band":"intro","greedy":)" + bot + R"(,"smart":)" + bot + "}";
    auto tableOf = [](const std::string& levels) {
        return R"({"runs":2,"first":1,"levels":[)" + levels + "]}";
    };
    // Changes the first occurrence only. In a level entry greedy stands before smart, so an edit
    // of text they share lands on greedy, which the expected messages name. The text must occur:
    // if find fails, replace throws std::out_of_range.
    auto replaced = [&](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        std::string table;  // empty: no file
        std::string error;
    };
    // Most cases make one edit to the valid table: "wins":5 exceeds the 2 runs, and "wins":0
    // leaves percentiles standing for a bot that won nothing. In the "steep" case the second entry
    // keeps the number 1, so the message still says level 1.
    const Case cases[] = {
        {"", "cannot be read"},
        {"{not json", "is not a difficulty table"},
        {R"({"runs":2,"first":1,"levels":[]})", "is not a difficulty table"},
        {replaced(tableOf(level), R"("runs":2,"first")", R"("runs":0,"first")"), "is not a difficulty table"},
        {tableOf("7"), "the levels' entry 1 has no \"level\" number"},
        {tableOf(level + "," + replaced(level, "intro", "steep")),
         "level 1 names no band of levels/curve.json"},
        {tableOf(replaced(level, R"(,"smart":)" + bot, "")), "level 1: no \"smart\" figures"},
        {tableOf(replaced(level, R"("runs":2,"wins":1)", R"("runs":3,"wins":1)")),
         "\"greedy\" has no \"runs\" of the table's 2"},
        {tableOf(replaced(level, R"("wins":1)", R"("wins":5)")),
         "\"greedy\" has no \"wins\" from 0 to its runs"},
        {tableOf(replaced(level, R"("wins":1)", R"("wins":0)")), "is null exactly when it won nothing"},
        {tableOf(replaced(level, R"("p50":2,)", "")), "\"greedy\"'s \"movesLeftOnWins\" has no \"p50\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::filesystem::path file = dir_ / "table.json";
        // Removed first, so that an empty table text means a missing file whatever case ran
        // before.
        std::filesystem::remove(file);
        if (!c.table.empty()) std::ofstream(file) << c.table;
        std::ostringstream out, err;
        EXPECT_EQ(RunTableReport(dir_ / "chart.png", file, nullptr, out, err), 2);
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the option and the file's path.
        EXPECT_EQ(err.str().rfind("match3: --table " + file.string() + ": ", 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty());
        EXPECT_FALSE(std::filesystem::exists(dir_ / "chart.png"));
    }
    // The same table without its faults reads.
    std::ofstream(dir_ / "table.json") << tableOf(level);
    // Shows that the refusals above come from the edits: the text they all start from is accepted.
    EXPECT_TRUE(ReadDifficultyTable(dir_ / "table.json").measured.error.empty());
}

}  // namespace
}  // namespace Quorvane::App
