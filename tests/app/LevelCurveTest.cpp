// The 45 levels' difficulty curve: the plan (data/levels/curve.json), the table that
// tools/levels/measure.py wrote from hundreds of bot games (data/levels/difficulty.json), and a
// few of those games played again here. Bot games are deterministic, so the replayed games must
// end exactly as measured; when a change to the rules or the levels moves them, the table is out
// of date and has to be measured again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/LevelSession.h"
#include "app/headless/HeadlessRun.h"

namespace Quorvane::App {
namespace {

using nlohmann::json;

const std::filesystem::path kData = QUORVANE_SOURCE_DATA;

// An exception thrown here, for a missing file or for text that is not JSON, fails the calling
// test with its message, so no check goes on with an empty document.
json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return json::parse(in);
}

// The file is read at the first call and kept until the program ends, so the references handed out
// stay valid. If reading throws, the static stays unset and the next call tries again.
const json& Curve() {
    static const json curve = ReadJson(kData / "levels" / "curve.json");
    return curve;
}

const json& Table() {
    static const json table = ReadJson(kData / "levels" / "difficulty.json");
    return table;
}

// Levels count from 1 and the list from 0, so level 1 is item 0. The level has to lie within the
// list, because a lookup in constant JSON adds nothing that is absent.
std::string BandOf(int level) { return Curve()["levels"][level - 1].get<std::string>(); }
// The bounds of a band are win rates in whole percent.
int Low(const std::string& band) { return Curve()["bands"][band]["low"].get<int>(); }
int High(const std::string& band) { return Curve()["bands"][band]["high"].get<int>(); }

// The plan has three stretches: levels 1 to 10, 11 to 30 and 31 to 45, each with its own bounds.
TEST(LevelCurveTest, ThePlanEasesInAlternatesHardAndReliefAndEndsSteep) {
    ASSERT_EQ(Curve()["levels"].size(), 45u);
    for (int level = 1; level <= 45; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string band = BandOf(level);
        EXPECT_GE(Low(band), 25);
        if (level <= 10) {
            EXPECT_GE(Low(band), 90);
        } else if (level <= 30) {
            if (band == "relief") {
                EXPECT_GE(Low(band), 85);
            } else {
                EXPECT_GE(Low(band), 55);
                EXPECT_LE(High(band), 85);
            }
            // A hard level is followed by a relief level.
            if (Low(band) < 70 && level < 30) {
                // Level 30 is left out because its successor is already in the last stretch, where
                // bands reach 60 at most and a relief band, which starts at 85 or higher, cannot
                // occur.
                EXPECT_EQ(BandOf(level + 1), "relief");
            }
        } else {
            EXPECT_GE(Low(band), 30);
            EXPECT_LE(High(band), 60);
        }
    }
}

// The table is held against the level files and the plan as they are now. A changed move count or
// band therefore shows up here even if nobody has measured again.
TEST(LevelCurveTest, EveryLevelWasMeasuredAsItIsNowAndLiesInItsBand) {
    const json& table = Table();
    EXPECT_GE(table["runs"].get<int>(), 300);
    ASSERT_EQ(table["levels"].size(), 45u);
    for (const json& entry : table["levels"]) {
        const int level = entry["level"].get<int>();
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelDocumentRead read = LevelSession::ReadDocument(kData / "LevelJson" / (std::to_string(level) + ".json"));
        ASSERT_TRUE(read.document) << read.error;
        EXPECT_EQ(entry["moves"].get<int>(), read.document->move_cnt);
        EXPECT_EQ(entry["band"].get<std::string>(), BandOf(level));
        const std::string band = BandOf(level);
        // The table stores the win rate as a fraction: 0.62 becomes 62 and can be compared with
        // the band's percent.
        const double smart = entry["smart"]["winRate"].get<double>() * 100;
        EXPECT_GE(smart, Low(band));
        EXPECT_LE(smart, High(band));
        EXPECT_EQ(entry["smart"]["runs"].get<int>(), table["runs"].get<int>());
        EXPECT_EQ(entry["greedy"]["runs"].get<int>(), table["runs"].get<int>());
    }
}

class LevelGuardGamesTest : public ::testing::TestWithParam<int> {};

// Each level is a test of its own, so a change in the rules shows which levels it moved. The smart
// bot replays the guard seeds, and each game is compared with its measured result.
TEST_P(LevelGuardGamesTest, TheSmartBotsGamesEndAsMeasured) {
    const int level = GetParam();
    const json& entry = Table()["levels"][level - 1];
    // The entry is fetched by position, so this makes sure the table is in level order before
    // anything is compared.
    ASSERT_EQ(entry["level"].get<int>(), level);
    const LevelDocumentRead read = LevelSession::ReadDocument(kData / "LevelJson" / (std::to_string(level) + ".json"));
    ASSERT_TRUE(read.document) << read.error;
    const json& seeds = Table()["guardSeeds"];
    const json& movesLeft = entry["guardMovesLeft"];
    // Seeds and results belong together by position: result i is the game played with seed i.
    ASSERT_EQ(seeds.size(), movesLeft.size());
    for (size_t i = 0; i < seeds.size(); ++i) {
        const uint64_t seed = seeds[i].get<uint64_t>();
        SCOPED_TRACE("seed " + std::to_string(seed));
        const GameResult game = PlayBotGame(*read.document, BotStrategy::Smart, seed);
        ASSERT_TRUE(game.error.empty()) << game.error;
        const int expected = movesLeft[i].get<int>();
        // A negative number in the table stands for a lost game. Zero is still a win, made with
        // the last move, so the comparison includes it.
        EXPECT_EQ(game.won, expected >= 0);
        if (game.won) {
            EXPECT_EQ(game.movesLeft, expected);
        }
    }
}

// The end of the range is not part of it, so this makes levels 1 to 45.
INSTANTIATE_TEST_SUITE_P(Levels, LevelGuardGamesTest, ::testing::Range(1, 46),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace Quorvane::App
