// The level rules that keep the decorations and obstacles playable, on both sides of each line: an
// open conveyor may end anywhere but diagonal to its start, moving cells must not land on each
// other, and obstacles keep to their levels. (The faults themselves, one by one, are in
// LevelDocumentErrorTest.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelDocumentFixtures.h"
#include "board/document/LevelDocument.h"
#include "board/document/LevelProperty.h"

namespace Quorvane {
namespace {

using nlohmann::json;
using testing::PlainDocument;
using testing::With;
using testing::WithTokens;

struct RuleCase {
    const char* name;
    json document;
    std::string error;  // a fragment of the refusal; empty when the document may be played
};

// Five full columns with holes at columns 3 and 4 of document row 4, where moving cells may go.
json WithMoves(const std::string& systemData) {
    return With(WithTokens(PlainDocument(5), {{3, 4, "O"}, {4, 4, "O"}}, 5), "system_data", systemData);
}

json WithConveyor(const std::string& systemData) {
    return With(PlainDocument(3), "system_data", systemData);
}

json WithToken(const std::string& token) {
    return WithTokens(PlainDocument(3), {{1, 4, token}});
}

std::vector<RuleCase> Cases() {
    constexpr const char* kDiagonal = "diagonal to its start";
    return {
        // --- conveyors: open paths end straight or away from their start, closed loops anywhere
        {"ClosedLoop", WithConveyor("B=0.0:RRDDLLUU"), ""},
        {"SmallClosedLoop", WithConveyor("B=1.4:RDLU"), ""},
        {"TwoTiles", WithConveyor("B=0.8:R"), ""},
        {"OpenRight", WithConveyor("B=0.8:RR"), ""},
        {"OpenLeft", WithConveyor("B=2.0:LL"), ""},
        {"OpenUp", WithConveyor("B=1.8:UUUUUUU"), ""},
        {"OpenDown", WithConveyor("B=2.0:DDDDDDDD"), ""},
        {"OpenRoundACorner", WithConveyor("B=0.8:RUU"), ""},
        {"OpenEndingBesideItsStart", WithConveyor("B=0.8:RUL"), ""},
        {"EndsUpRight", WithConveyor("B=0.8:RU"), kDiagonal},
        {"EndsUpRightTheOtherWay", WithConveyor("B=0.8:UR"), kDiagonal},
        {"EndsDownRight", WithConveyor("B=0.0:RD"), kDiagonal},
        {"EndsUpLeft", WithConveyor("B=2.8:LU"), kDiagonal},
        {"EndsDownLeft", WithConveyor("B=2.0:DL"), kDiagonal},
        {"EndsDiagonallyAfterAWalk", WithConveyor("B=0.8:UUURDD"), kDiagonal},

        // --- moving cells: list the cell that leaves a position before the one that arrives there
        {"OneShuttle", WithMoves("M=2.4:0:1"), ""},
        {"ShuttlesApart", WithMoves("M=2.4:0:1-4.5:2:1"), ""},
        {"ShuttleOverBothHoles", WithMoves("M=2.4:0:2"), ""},
        {"ShuttleIntoTheOtherOnesHole", WithMoves("M=2.4:0:1-4.5:2:1-4.3:3:1"),
         "moving cell 2 (column 4, row 3): moves onto column 4, row 4 together with moving cell 1"},

        // --- obstacle levels: from 1 up to the kind's most
        {"BoxOfFive", WithToken("TA:BG.L5"), ""},
        {"GrassOfTwo", WithToken("TA:YA.L2:BA"), ""},
        {"GrassOfNone", WithToken("TA:YA.L0:BA"), "level \"0\" of the grass tile is out of range 1-2"},
        {"JailOfThree", WithToken("TA:BA:LA.L3"), ""},
        {"JailOfNone", WithToken("TA:BA:LA.L0"), "level \"0\" of the spring jail is out of range 1-3"},
        {"JailLevelNotADigit", WithToken("TA:BA:LA.Lx"), "level \"x\" of the spring jail is out of range"},
    };
}

class DecorationRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DecorationRulesTest, AreCheckedBeforeTheLevelIsBuilt) {
    const RuleCase& rule = GetParam();
    const std::string text = rule.document.dump();
    const std::optional<LevelDocumentError> error = LevelProperty::Validate(text);
    if (rule.error.empty()) {
        EXPECT_FALSE(error.has_value()) << error->ToString();
        return;
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->ToString().find(rule.error), std::string::npos) << error->ToString();
    // The strict reading gives the same one error and no half-read level.
    const LevelDocumentResult result = ParseLevelDocument(text);
    ASSERT_FALSE(result.IsOk());
    EXPECT_EQ(result.Error().ToString(), error->ToString());
}

INSTANTIATE_TEST_SUITE_P(Documents, DecorationRulesTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecorationRulesErrorTest, ADiagonalEndNamesThePathItsStartAndWhereItEnds) {
    const auto error = LevelProperty::Validate(WithConveyor("B=0.8:RR-0.6:UR").dump());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->field, "system_data");
    EXPECT_EQ(error->itemKind, "conveyor path");
    EXPECT_EQ(error->index, 1);
    EXPECT_EQ(error->column, 0);
    EXPECT_EQ(error->row, 6);
    EXPECT_NE(error->message.find("column 1, row 5"), std::string::npos) << error->message;
}

}  // namespace
}  // namespace Quorvane
