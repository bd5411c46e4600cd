// The level start refuses a malformed document with exactly one logged error and plays a good one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LevelDocumentLog.h"
#include "document/LevelDocumentFixtures.h"
#include "framework/Debug.h"

namespace Quorvane {
namespace {

// Collects what a level start logs: SetUp routes the console sink into lines, and the tests count
// and read the entries.
class LevelDocumentLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::ResetForTesting();
        Debug::SetConsoleSink([this](LogType type, const std::string& message, const std::string&) {
            lines.emplace_back(type, message);
        });
    }
    // The sink captures this, so it must be gone before the fixture is destroyed; a later log line
    // would otherwise write into a dead vector.
    void TearDown() override {
        Debug::SetConsoleSink(nullptr);
        Debug::ResetForTesting();
    }
    std::vector<std::pair<LogType, std::string>> lines;
};

TEST_F(LevelDocumentLogTest, AMalformedDocumentIsLoggedOnceAndYieldsNothing) {
    // Tokens run down the columns, nine to each, so column 1, row 2 is token 1 * 9 + 2 = 11.
    const auto document = testing::WithTokens(testing::PlainDocument(), {{1, 2, "TA:BA.C9"}});
    EXPECT_FALSE(ParseLevelDocumentOrLogError(document.dump()).has_value());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, LogType::Error);
    EXPECT_EQ(
        lines[0].second,
        "Level document refused: board_data token 11 (column 1, row 2): colour \"9\" is out of range 0-6 "
        "(0: random)");

    // The overload for an already mapped record logs in the same way. Goals count from 0, so the
    // repeated BA.C1 is goal 1.
    PacketGameInfo info = testing::PlainDocument().get<PacketGameInfo>();
    info.clear_condition = "BA.C1:3-BA.C1:4";
    EXPECT_FALSE(ParseLevelDocumentOrLogError(info).has_value());
    // Lines add up over the test, one for each refused call.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].second.find("clear_condition goal 1"), std::string::npos);
}

TEST_F(LevelDocumentLogTest, AGoodDocumentIsReadWithoutALogLine) {
    const auto parsed = ParseLevelDocumentOrLogError(testing::PlainDocument().dump());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->info.move_cnt, 20);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace Quorvane
