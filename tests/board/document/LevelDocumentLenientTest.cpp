// The places where a level document relies on the game's lenient reading are accepted with the
// game's values and reported as warnings; cells whose drop directions lead into each other are
// refused, also when only the rotating squares bring them together.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelDocumentFixtures.h"
#include "board/document/LevelDocument.h"
#include "board/document/LevelProperty.h"

namespace Quorvane {
namespace {

using nlohmann::json;
using testing::PlainDocument;
using testing::With;
using testing::WithTokens;

struct LenientCase {
    const char* name;
    json document;
    std::string warning;  // a fragment of the one warning's text
    std::function<bool(const ParsedLevelDocument&)> readAs;
};

// Five full columns with holes at columns 3 and 4 of document row 4, where moving cells may go.
json WithMoves(std::string_view systemData) {
    return With(WithTokens(PlainDocument(5), {{3, 4, "O"}, {4, 4, "O"}}, 5), "system_data",
                std::string(systemData));
}

std::vector<LenientCase> LenientCases() {
    const json plain = PlainDocument();
    return {
        {"WeightNotANumber", With(plain, "drop_data", "20,a,20,20,20,0,0,0"),
         "drop_data item 1: yellow weight \"a\" is not a number; read as 0",
         [](const ParsedLevelDocument& d) { return d.drop.dropChipProb[1] == 0 && d.drop.dropChipProb[0] == 20; }},
        {"UnknownGoalCode", With(plain, "clear_condition", "YA:2-ZZ:3"),
         "clear_condition goal 1: unknown goal code \"ZZ\"; read as None",
         [](const ParsedLevelDocument& d) {
             return d.goals.size() == 2 && d.goals[1] == LevelGoal{BoardIngredient::None, 3};
         }},
        {"GoalCountNotANumber", With(plain, "clear_condition", "BA.C1:x"),
         "clear_condition goal 0: count \"x\" is not a number; read as 0",
         [](const ParsedLevelDocument& d) { return d.goals == std::vector<LevelGoal>{{BoardIngredient::RedChip, 0}}; }},
        {"GoalCountZero", With(plain, "clear_condition", "BA.C1:0"), "the goal is met from the start",
         [](const ParsedLevelDocument& d) { return d.goals == std::vector<LevelGoal>{{BoardIngredient::RedChip, 0}}; }},
        {"ConveyorPositionNotNumbers", With(plain, "system_data", "B=a.2:RR"),
         "system_data conveyor path 0: position \"a.2\" is not two numbers X.Y; read as 0.2",
         [](const ParsedLevelDocument& d) {
             return d.system.conveyors.size() == 1 && d.system.conveyors[0][0].Cur() == BoardPosition{0, 6};
         }},
        {"SquareDirectionNotANumber", With(plain, "system_data", "R=0.3:x:2"),
         "system_data rotating square 0 (column 0, row 3): direction \"x\" is not a number; read as 0",
         [](const ParsedLevelDocument& d) { return d.system.rotations.at(0).clockwise; }},
        {"MoverDirectionNotANumber", WithMoves("M=2.4:x:1"), "direction \"x\" is not a number",
         [](const ParsedLevelDocument& d) { return d.system.movements.at(0).direction == Side::Right; }},
        {"MoverDistanceNotANumber", WithMoves("M=2.4:0:far"),
         "system_data moving-cell group 0 (column 2, row 4): distance \"far\" is not a number; read as 0",
         [](const ParsedLevelDocument& d) { return d.system.movements.at(0).distance == 0; }},
        {"BiscuitPositionNotNumbers", With(plain, "mission_data", "C=1.x:1:1"),
         "position \"1.x\" is not two numbers X.Y; read as 1.0",
         [](const ParsedLevelDocument& d) { return d.biscuits.at(0).x == 1 && d.biscuits.at(0).y == 8; }},
        {"BiscuitOrientationNotANumber", With(plain, "mission_data", "C=1.3:h:1"),
         "orientation \"h\" is not a number; read as 0",
         [](const ParsedLevelDocument& d) { return !d.biscuits.at(0).isHorizontal; }},
    };
}

class LenientDocumentTest : public ::testing::TestWithParam<LenientCase> {};

TEST_P(LenientDocumentTest, IsAcceptedWithTheGamesValueAndOneWarning) {
    const LenientCase& c = GetParam();
    const std::string text = c.document.dump();
    const LevelDocumentReview review = ReviewLevelDocument(text);
    EXPECT_TRUE(review.errors.empty()) << review.errors.front().ToString();
    ASSERT_EQ(review.warnings.size(), 1u);
    EXPECT_NE(review.warnings[0].ToString().find(c.warning), std::string::npos)
        << "warning:  " << review.warnings[0].ToString() << "\nexpected: " << c.warning;

    const LevelDocumentResult result = ParseLevelDocument(text);
    ASSERT_TRUE(result.IsOk()) << result.Error().ToString();
    EXPECT_TRUE(c.readAs(result.Value()));
    EXPECT_EQ(result.Value().warnings, review.warnings);
    EXPECT_FALSE(LevelProperty::Validate(text).has_value());
}

INSTANTIATE_TEST_SUITE_P(Documents, LenientDocumentTest, ::testing::ValuesIn(LenientCases()),
                         [](const ::testing::TestParamInfo<LenientCase>& info) { return info.param.name; });

TEST(LenientDocumentTest, AnUnknownConveyorLetterWarnsAndThePathItMakesIsStillRefused) {
    // The zero step puts the path on one tile twice, which the board cannot carry.
    const LevelDocumentReview review = ReviewLevelDocument(With(PlainDocument(), "system_data", "B=0.8:RX").dump());
    ASSERT_EQ(review.warnings.size(), 1u);
    EXPECT_EQ(review.warnings[0].ToString(),
              "system_data conveyor path 0 (column 0, row 8): step 1 \"X\" is not R, L, U or D; read as a step of "
              "zero");
    ASSERT_EQ(review.errors.size(), 1u);
    EXPECT_NE(review.errors[0].ToString().find("visits the tile at column 1, row 8 twice"), std::string::npos);
}

TEST(LenientDocumentTest, TheReviewListsEveryErrorAndWarningInOrder) {
    json document = With(PlainDocument(), "drop_data", "x,y,20,20,20,0,0,0");
    document = WithTokens(With(document, "clear_condition", "BA.C1:5-BA.C1:3"), {{1, 2, "TA:BA.C7"}});
    const LevelDocumentReview review = ReviewLevelDocument(document.dump());
    ASSERT_EQ(review.warnings.size(), 2u);
    EXPECT_NE(review.warnings[1].ToString().find("item 1: yellow weight \"y\""), std::string::npos);
    ASSERT_EQ(review.errors.size(), 2u);
    EXPECT_EQ(review.errors[0].field, "clear_condition");
    EXPECT_EQ(review.errors[1].field, "board_data");
    EXPECT_EQ(review.errorCount, 2u);
    EXPECT_EQ(review.warningCount, 2u);
}

TEST(LenientDocumentTest, ADocumentWithAFaultInEveryFieldIsToldEveryFaultAtOnceAndRefusedWithTheFirst) {
    // Holes at column 1, rows 2 and 4 of a clean board, so that the decorations can miss cells.
    json document = WithTokens(PlainDocument(), {{1, 2, "O"}, {1, 4, "O"}});
    document["move_cnt"] = "30";
    document["drop_data"] = "20,x,20,20,20,0,0,0";
    document["clear_condition"] = "BA.C1:5-nonsense";
    document["system_data"] = "B=0.4:RR-0.2:RR^R=1.1:0:2^M=0.0:0:12";
    document["mission_data"] = "C=1.4:1:1";
    const LevelDocumentReview review = ReviewLevelDocument(document.dump());

    const std::vector<std::string> expected = {
        // A wrong type is told once, not again as a missing move count.
        "move_cnt: must be a number, not string",
        "clear_condition goal 1: \"nonsense\" is not CODE:COUNT",
        // Each decoration is blamed for itself, not only the first one that misses a cell.
        "system_data conveyor path 0 (column 0, row 4): tile 1 at column 1, row 4 is not on a cell of the board",
        "system_data conveyor path 1 (column 0, row 2): tile 1 at column 1, row 2 is not on a cell of the board",
        "system_data rotating square 0 (column 1, row 1): the square of size 2 needs a cell at column 1, row 2, and "
        "the board has none there",
        "system_data moving cell 0 (column 0, row 0): moving 12 towards Right leaves the 12 x 9 board",
        "mission_data biscuit 0 (column 1, row 4): the board has no cell here to put the biscuit on",
    };
    std::vector<std::string> told;
    for (const LevelDocumentError& error : review.errors) told.push_back(error.ToString());
    EXPECT_EQ(told, expected);
    EXPECT_EQ(review.errorCount, expected.size());
    told.clear();
    for (const LevelDocumentError& warning : review.warnings) told.push_back(warning.ToString());
    EXPECT_EQ(told, (std::vector<std::string>{
                        "drop_data item 1: yellow weight \"x\" is not a number; read as 0",
                        "clear_condition goal 1: unknown goal code \"nonsense\"; read as None, a goal nothing "
                        "counts down, so the level cannot be cleared",
                    }));

    // Any one of them refuses the level, with the first.
    const LevelDocumentResult result = ParseLevelDocument(document.dump());
    ASSERT_FALSE(result.IsOk());
    EXPECT_EQ(result.Error().ToString(), expected.front());
    const auto refusal = LevelProperty::Validate(document.dump());
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->ToString(), expected.front());

    // A fault in the board leaves the decorations on it untold: they would only repeat it.
    document["board_data"] = WithTokens(PlainDocument(), {{1, 2, "O"}, {1, 4, "TA:BA.C9"}})["board_data"];
    const LevelDocumentReview onBrokenBoard = ReviewLevelDocument(document.dump());
    told.clear();
    for (const LevelDocumentError& error : onBrokenBoard.errors) told.push_back(error.ToString());
    ASSERT_EQ(told.size(), 3u);
    EXPECT_NE(told[2].find("board_data token 13 (column 1, row 4): colour \"9\""), std::string::npos) << told[2];
}

struct CycleCase {
    const char* name;
    json document;
    std::string error;  // empty: accepted
};

std::vector<CycleCase> CycleCases() {
    const json plain = PlainDocument();
    return {
        // An up-dropping cell under a down-dropping one: the chip between them goes up and down.
        {"UpUnderDown", WithTokens(plain, {{1, 1, "TA.D2:BA"}}),
         "board_data token 10 (column 1, row 1): cells drop into each other: column 1, row 1 -> column 1, "
         "row 0 -> column 1, row 1; a chip would fall round them for ever"},
        {"RightBesideLeft", WithTokens(plain, {{0, 5, "TA.D1:BA"}, {1, 5, "TA.D3:BA"}}),
         "cells drop into each other: column 0, row 5 -> column 1, row 5 -> column 0, row 5"},
        {"FourCellLoop",
         WithTokens(plain, {{0, 4, "TA.D1:BA"}, {1, 4, "TA.D2:BA"}, {1, 3, "TA.D3:BA"}}),
         "column 0, row 4 -> column 1, row 4 -> column 1, row 3 -> column 0, row 3 -> column 0, row 4"},
        {"RightIntoAHole", WithTokens(plain, {{0, 5, "TA.D1:BA"}, {1, 5, "O"}}), ""},
        {"RightThenDown", WithTokens(plain, {{0, 5, "TA.D1:BA"}, {1, 6, "TA.D3:BA"}}), ""},
        // The square's bottom-left cell drops left; one clockwise quarter turn takes it to the top
        // left, beside a cell that drops right into it.
        {"LoopAfterAQuarterTurn",
         With(WithTokens(plain, {{0, 3, "TA.D1:BA"}, {1, 4, "TA.D3:BA"}}), "system_data", "R=1.3:0:2"),
         "cells drop into each other once the decorations have moved 1 time (cells named where the document "
         "puts them): column 0, row 3 -> column 1, row 4 -> column 0, row 3"},
        {"NoLoopWithoutTheTurn", WithTokens(plain, {{0, 3, "TA.D1:BA"}, {1, 4, "TA.D3:BA"}}), ""},
        // A right-dropping cell with a hole to its right slides its chip up-right onto a cell that
        // nothing feeds, which slides it back down-left, and so on.
        {"SlideBackAndForth", With(plain, "board_data", "O-O-TA.D1:BE-O-O-O-O-O-O-O-TA-O-O-O-O-O-O-O"),
         "board_data token 2 (column 0, row 2): chips can fall and slide round these cells for ever: column 0, "
         "row 2 -> column 1, row 1 -> column 0, row 2"},
        // The same cells fed from a generator above the second are filled and come to rest.
        {"SlideOntoAFedCell", With(plain, "board_data", "O-O-TA.D1:BE-O-O-O-O-O-O-TA.S1-TA-O-O-O-O-O-O-O"), ""},
        // ... unless a conveyor can carry a spring jail onto a cell between them, which then holds back
        // the chips from above and leaves the two cells to slide a chip back and forth.
        {"SlideOntoACellAConveyorCanCutOff",
         With(With(plain, "board_data", "O-TA:BA.C1:LA-O-TA.D1:BE-O-O-O-O-O-TA.S1-TA-TA-O-O-O-O-O-O"), "system_data",
              "B=0.1:R"),
         "chips can fall and slide round these cells for ever: column 0, row 3 -> column 1, row 2 -> column 0, "
         "row 3"},
        {"SlideOntoAFedCellBesideAConveyor",
         With(With(plain, "board_data", "O-TA:BA.C1-O-TA.D1:BE-O-O-O-O-O-TA.S1-TA-TA-O-O-O-O-O-O"), "system_data",
              "B=0.1:R"),
         ""},
    };
}

class DropCycleTest : public ::testing::TestWithParam<CycleCase> {};

TEST_P(DropCycleTest, CellsThatDropIntoEachOtherAreRefusedByName) {
    const CycleCase& c = GetParam();
    const LevelDocumentResult result = ParseLevelDocument(c.document.dump());
    if (c.error.empty()) {
        EXPECT_TRUE(result.IsOk()) << result.Error().ToString();
        return;
    }
    ASSERT_FALSE(result.IsOk());
    EXPECT_NE(result.Error().ToString().find(c.error), std::string::npos)
        << "error:    " << result.Error().ToString() << "\nexpected: " << c.error;
}

INSTANTIATE_TEST_SUITE_P(Boards, DropCycleTest, ::testing::ValuesIn(CycleCases()),
                         [](const ::testing::TestParamInfo<CycleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Quorvane
