// Well-formed level documents and what they parse into: the grammar of each text field, the
// document-row to board-row change and the worked examples of the level format.
#include <gtest/gtest.h>

#include "LevelDocumentFixtures.h"
#include "board/document/BoardDataParser.h"
#include "board/document/ClearConditionParser.h"
#include "board/document/DropDataParser.h"
#include "board/document/LevelDocument.h"
#include "board/document/MissionDataParser.h"
#include "board/document/SystemDataParser.h"

namespace Quorvane {
namespace {

using testing::PlainDocument;
using testing::With;
using testing::WithTokens;

// Goes through the text entry point: the JSON is dumped first, so the mapping from JSON to the
// record is exercised along with the field parsers. When the document is refused, the failure is
// recorded and the caller gets a default-constructed document to carry on with.
ParsedLevelDocument ParseOk(const nlohmann::json& document) {
    auto result = ParseLevelDocument(document.dump());
    // EXPECT and not ASSERT, because a fatal assertion expands to a plain return, which does not
    // compile in a function that returns a value. The explicit return below takes its place.
    EXPECT_TRUE(result.IsOk()) << (result.IsOk() ? "" : result.Error().ToString());
    if (!result.IsOk()) return {};
    return std::move(result).Value();
}

// A board of one column (the rest holes) is enough for most board_data rules.
BoardLayout ParseBoardOk(std::string_view text) {
    // The parser reports through this list and still returns a layout, so the list has to be
    // checked separately. First() may be dereferenced in the message because gtest evaluates the
    // streamed part only when the expectation fails, which here means an error exists.
    DocumentProblems problems;
    BoardLayout layout = ParseBoardData(text, &problems);
    EXPECT_FALSE(problems.HasError()) << problems.First()->ToString();
    return layout;
}

TEST(LevelDocumentTest, APlainDocumentParsesEveryField) {
    const ParsedLevelDocument doc = ParseOk(PlainDocument());
    EXPECT_EQ(doc.info.gid, 1);
    EXPECT_EQ(doc.info.move_cnt, 20);
    EXPECT_EQ(doc.info.powerup, 100);
    // Only the first six of the eight drop_data items are colour weights; the last two zeros
    // belong to the toy mouse.
    EXPECT_EQ(doc.drop.dropChipProb, (std::array<int32_t, 6>{20, 20, 20, 20, 20, 0}));
    ASSERT_EQ(doc.goals.size(), 1u);
    EXPECT_EQ(doc.goals[0], (LevelGoal{BoardIngredient::RedChip, 10}));
    EXPECT_EQ(doc.board.columns, 3);
    // 3 columns of 9 rows without a single hole give 27 cells. Holes get no entry in cells, so the
    // count would drop with each "O" token.
    EXPECT_EQ(doc.board.cells.size(), 27u);
    EXPECT_TRUE(doc.system.conveyors.empty());
    EXPECT_TRUE(doc.biscuits.empty());
}

TEST(LevelDocumentTest, KeysMayComeInAnyOrderAndUnknownOrOptionalKeysDoNotMatter) {
    // The board text is spliced between two raw string literals. Its tokens hold no quotes or
    // backslashes, so they need no JSON escaping.
    const nlohmann::json reordered = nlohmann::json::parse(R"({
        "board_data": ")" + PlainDocument()["board_data"].get<std::string>() +
                                                           R"(",
        "drop_data": "1,2,3,4,5,6,0,0", "editor_note": {"author": "me"}, "move_cnt": 7,
        "clear_condition": "YA:3", "system_data": null })");
    const ParsedLevelDocument doc = ParseOk(reordered);
    EXPECT_EQ(doc.info.move_cnt, 7);
    EXPECT_EQ(doc.info.gid, 0);      // missing: default
    EXPECT_EQ(doc.info.powerup, 0);  // missing: default
    // An explicit null is read like a missing key and becomes the empty string, instead of being
    // refused as a wrong type.
    EXPECT_EQ(doc.info.system_data, "");
    EXPECT_EQ(doc.drop.dropChipProb, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(doc.goals[0].conditionType, BoardIngredient::GrassTile);
}

// ParseLevelDocument takes either JSON text or an already mapped PacketGameInfo. Both routes have
// to give equal results, or a level could be read differently depending on how it was loaded. The
// way back to JSON matches only while PlainDocument holds exactly the keys that the record writes
// out, so a field added to one must be added to the other.
TEST(LevelDocumentTest, TheJsonAndTheMappedRecordParseAlike) {
    const nlohmann::json json = PlainDocument();
    const PacketGameInfo info = json.get<PacketGameInfo>();
    auto fromText = ParseLevelDocument(json.dump());
    auto fromRecord = ParseLevelDocument(info);
    ASSERT_TRUE(fromText.IsOk());
    ASSERT_TRUE(fromRecord.IsOk());
    EXPECT_EQ(fromText.Value(), fromRecord.Value());
    // And the record maps back to the same JSON.
    EXPECT_EQ(nlohmann::json(info), json);
}

TEST(DropDataTest, TheEightItemsAreSixWeightsThenTheToyMouseLimitAndWeight) {
    DocumentProblems problems;
    const DropData drop = ParseDropData("20,20,20,20,20,0,2,5,99,x", &problems);
    EXPECT_FALSE(problems.HasError());  // items past the eighth are ignored, even unreadable ones
    EXPECT_EQ(drop.dropChipProb, (std::array<int32_t, 6>{20, 20, 20, 20, 20, 0}));
    // Items 6 and 7, counted from 0, are the limit and then the weight: 2 and 5 in this text.
    EXPECT_EQ(drop.maxCountToyMouseOnBoard, 2);
    EXPECT_EQ(drop.dropToyMouseProb, 5);
}

// Zero weights are no error at this level, since the drop parser does not know the board. Whether
// a level can do without weights depends on whether its board draws colours, which
// LevelDocumentTest covers further down.
TEST(DropDataTest, EightZerosAreReadAsNoWeightAtAll) {
    DocumentProblems problems;
    const DropData drop = ParseDropData("0,0,0,0,0,0,0,0", &problems);
    EXPECT_FALSE(problems.HasError());
    EXPECT_EQ(drop, DropData{});
}

// A dash separates goals and a colon separates code from count, while the dot in "BA.C1" is part
// of the code. The order of the result matters, because problems name a goal by its index.
TEST(ClearConditionTest, GoalsKeepTheirOrderAndCodes) {
    DocumentProblems problems;
    const auto goals = ParseClearCondition("BA.C1:30-YA:12-BF:2", &problems);
    EXPECT_FALSE(problems.HasError());
    const std::vector<LevelGoal> expected{
        {BoardIngredient::RedChip, 30}, {BoardIngredient::GrassTile, 12}, {BoardIngredient::ToyMouse, 2}};
    EXPECT_EQ(goals, expected);
}

// The whole text before the colon is the code, suffix included: "TA" asks for cells, while "TA.C1"
// asks for bring-down goals. These codes are a separate vocabulary from the board tokens, so a
// change to one table must not be copied blindly to the other.
TEST(ClearConditionTest, EveryGoalCodeNamesItsIngredient) {
    const std::pair<const char*, BoardIngredient> codes[] = {
        {"TA", BoardIngredient::Cell},           {"TA.C1", BoardIngredient::BringDownGoal},
        {"MA", BoardIngredient::Biscuit},        {"YA", BoardIngredient::GrassTile},
        {"BA.C1", BoardIngredient::RedChip},     {"BA.C2", BoardIngredient::YellowChip},
        {"BA.C3", BoardIngredient::GreenChip},   {"BA.C4", BoardIngredient::CyanChip},
        {"BA.C5", BoardIngredient::BlueChip},    {"BA.C6", BoardIngredient::PurpleChip},
        {"BB", BoardIngredient::SpecialChip2x2}, {"BC", BoardIngredient::SpecialChip4},
        {"BD", BoardIngredient::SpecialChip5},   {"BE", BoardIngredient::SpecialChip6},
        {"BF", BoardIngredient::ToyMouse},       {"BG", BoardIngredient::Box},
        {"LA", BoardIngredient::SpringJail},
    };
    for (const auto& [code, ingredient] : codes) {
        // A fresh list for each code keeps an error in one from being blamed on the codes after
        // it.
        DocumentProblems problems;
        const auto goals = ParseClearCondition(std::string(code) + ":3", &problems);
        EXPECT_FALSE(problems.HasError()) << code;
        // Fatal, because the next line reads goals[0] and must not run on an empty list.
        ASSERT_EQ(goals.size(), 1u) << code;
        EXPECT_EQ(goals[0], (LevelGoal{ingredient, 3})) << code;
    }
}

// Nine tokens fill one column from the top. Tokens 0 to 4 are holes on board rows 8 to 4, and
// tokens 5 to 8 are the cells on board rows 3 to 0, for example 8 - 5 = 3 for the generator.
TEST(BoardDataTest, TheOneColumnExampleMakesFourCellsUnderFiveHoles) {
    const BoardLayout layout = ParseBoardOk("O-O-O-O-O-TA.S1:BA-TA:BA.C2-TA:YA.L2:BA-TA.C1");
    EXPECT_EQ(layout.tokenCount, 9);
    EXPECT_EQ(layout.columns, 1);
    ASSERT_EQ(layout.cells.size(), 4u);

    for (int row = 0; row < 5; ++row) EXPECT_FALSE(layout.HasCell({0, ChangeCoordinateSystem(row)})) << row;

    const BoardCellData* generator = layout.FindCell({0, 3});
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->tokenIndex, 5);
    EXPECT_EQ(generator->generator, GeneratorKind::ColorChip);
    EXPECT_EQ(generator->chipColor, kRandomColorChip);
    // Neither the generator nor the colour chip is listed in elements; each has its own field. A
    // "BA" without a number is stored as the random colour, to be drawn later.
    EXPECT_TRUE(generator->elements.empty());

    const BoardCellData* yellow = layout.FindCell({0, 2});
    ASSERT_NE(yellow, nullptr);
    EXPECT_EQ(yellow->chipColor, 2);
    EXPECT_EQ(yellow->generator, GeneratorKind::None);

    const BoardCellData* grass = layout.FindCell({0, 1});
    ASSERT_NE(grass, nullptr);
    // The digit after L becomes the element's second value, here 2 layers of grass, and the chip
    // of the same token still goes to chipColor.
    EXPECT_EQ(grass->elements, (std::vector<BoardElementData>{{BoardIngredient::GrassTile, 2}}));
    EXPECT_EQ(grass->chipColor, kRandomColorChip);

    const BoardCellData* exit = layout.FindCell({0, 0});
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->isBringDownGoal);
    // An exit written without a "BA" part holds no chip, which is a different value from a random
    // one.
    EXPECT_EQ(exit->chipColor, kNoColorChip);
    EXPECT_EQ(exit->dropDirection, DropDirection::Down);
}

// The chip is token 17: column 17 / 9 = 1, document row 17 mod 9 = 8, board row 8 - 8 = 0. Column
// 0 consists of holes alone and still counts towards columns, so the width follows from the number
// of tokens and not from the cells.
TEST(BoardDataTest, EightHolesAndAGreenChipMakeOneCellOnTheBottomRow) {
    const BoardLayout layout = ParseBoardOk("O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-O-TA:BA.C3");
    ASSERT_EQ(layout.cells.size(), 1u);
    EXPECT_EQ(layout.columns, 2);
    EXPECT_EQ(layout.cells[0].pos, (BoardPosition{1, 0}));
    EXPECT_EQ(ColorChipOfNumber(layout.cells[0].chipColor), BoardIngredient::GreenChip);
    // The grid is indexed by column first and then by board row. Holes read as kNoColorChip, so
    // the grid alone cannot tell a hole from a cell without a chip.
    const BoardColorGrid grid = layout.ColorGrid();
    EXPECT_EQ(grid[1][0], 3);
    EXPECT_EQ(grid[0][0], kNoColorChip);
    EXPECT_EQ(grid[1][1], kNoColorChip);
}

TEST(BoardDataTest, TokenIndexGivesColumnAndTheRowCountedFromTheTop) {
    // Token i: column i / 9, document row i mod 9, board row 8 - (i mod 9).
    std::vector<std::string> tokens(27, "O");
    tokens[0] = "TA:BA.C1";   // column 0, top row
    tokens[8] = "TA:BA.C2";   // column 0, bottom row
    tokens[12] = "TA:BA.C3";  // column 1, document row 3
    tokens[26] = "TA:BA.C4";  // column 2, bottom row
    const BoardLayout layout = ParseBoardOk(testing::JoinTokens(tokens));
    ASSERT_EQ(layout.cells.size(), 4u);
    EXPECT_EQ(layout.FindCell({0, 8})->chipColor, 1);
    EXPECT_EQ(layout.FindCell({0, 0})->chipColor, 2);
    EXPECT_EQ(layout.FindCell({1, 5})->chipColor, 3);
    EXPECT_EQ(layout.FindCell({2, 0})->chipColor, 4);
    // Board row 3 of column 1 is where token 12 would land if its document row 3 were not turned
    // over; its real place is 8 - 3 = 5.
    EXPECT_EQ(layout.FindCell({1, 3}), nullptr);
    EXPECT_EQ(layout.FindCell({3, 0}), nullptr);
    // Lookups outside the layout return null too: column 3 lies just past this level's three
    // columns, and column 12 just past the widest board of 12.
    EXPECT_EQ(layout.FindCell({12, 0}), nullptr);
}

// Elements are listed in the order of their parts. A box, grass or spring jail without an L value
// gets 1, whereas bombs, toy mice and the other special chips carry 0. "C0" means the same as no
// number at all, a random colour.
TEST(BoardDataTest, EachPartPlacesItsElement) {
    struct Case {
        const char* token;
        std::vector<BoardElementData> elements;
        int32_t chipColor;
    };
    const Case cases[] = {
        {"TA:BB", {{BoardIngredient::SpecialChip2x2, 0}}, kNoColorChip},
        {"TA:BC", {{BoardIngredient::HorizontalBomb, 0}}, kNoColorChip},
        {"TA:BD", {{BoardIngredient::VerticalBomb, 0}}, kNoColorChip},
        {"TA:BE", {{BoardIngredient::RoundBomb, 0}}, kNoColorChip},
        {"TA:BF", {{BoardIngredient::ToyMouse, 0}}, kNoColorChip},
        {"TA:BH", {{BoardIngredient::RainbowBall, 0}}, kNoColorChip},
        {"TA:BG", {{BoardIngredient::Box, 1}}, kNoColorChip},
        {"TA:BG.L5", {{BoardIngredient::Box, 5}}, kNoColorChip},
        {"TA:YA:BA.C0", {{BoardIngredient::GrassTile, 1}}, kRandomColorChip},
        {"TA:BA.C6:LA.L3", {{BoardIngredient::SpringJail, 3}}, 6},
        {"TA:YA.L2:BA:LA",
         {{BoardIngredient::GrassTile, 2}, {BoardIngredient::SpringJail, 1}},
         kRandomColorChip},
        {"TA:BA.C41", {}, 4},                                       // only the first digit after C is read
        {"TA:YA.L19:BA.C2", {{BoardIngredient::GrassTile, 1}}, 2},  // and after L
        {"TA:ZZ:BA.C1:MA", {}, 1},                                  // unknown kinds place nothing
        {"TA", {}, kNoColorChip},
    };
    for (const Case& c : cases) {
        // Eight holes in front put the token under test in the bottom row of a one-column board,
        // so the layout has exactly one cell to look at.
        const BoardLayout layout = ParseBoardOk(std::string("O-O-O-O-O-O-O-O-") + c.token);
        ASSERT_EQ(layout.cells.size(), 1u) << c.token;
        EXPECT_EQ(layout.cells[0].elements, c.elements) << c.token;
        EXPECT_EQ(layout.cells[0].chipColor, c.chipColor) << c.token;
    }
}

// The digit after D counts 0 down, 1 right, 2 up, 3 left. A generator keeps its own copy of the
// direction, taken when its S modifier is read: "D1.S1" gives it Right, while "S1.D1" leaves it at
// Down although the cell itself ends up dropping right. In the last case the final C1 still takes
// effect, so a skipped modifier does not end the reading of the token.
TEST(BoardDataTest, CellModifiersSetExitDropDirectionAndGenerator) {
    struct Case {
        const char* token;
        bool exit;
        DropDirection drop;
        GeneratorKind generator;
        DropDirection generatorDrop;
    };
    const Case cases[] = {
        {"TA.C1", true, DropDirection::Down, GeneratorKind::None, DropDirection::Down},
        {"TA.D0", false, DropDirection::Down, GeneratorKind::None, DropDirection::Down},
        {"TA.D2", false, DropDirection::Up, GeneratorKind::None, DropDirection::Down},
        {"TA.D3", false, DropDirection::Left, GeneratorKind::None, DropDirection::Down},
        {"TA.S2", false, DropDirection::Down, GeneratorKind::ColorChipWithToyMouse, DropDirection::Down},
        // A generator works out where its chips come from when it is attached, so the order of
        // D and S matters.
        {"TA.D1.S1", false, DropDirection::Right, GeneratorKind::ColorChip, DropDirection::Right},
        {"TA.S1.D1", false, DropDirection::Right, GeneratorKind::ColorChip, DropDirection::Down},
        // Unknown modifiers, and unknown values of known letters, are skipped.
        {"TA.C2.D7.S3.X.C1", true, DropDirection::Down, GeneratorKind::None, DropDirection::Down},
    };
    for (const Case& c : cases) {
        const BoardLayout layout = ParseBoardOk(std::string("O-O-O-O-O-O-O-O-") + c.token);
        ASSERT_EQ(layout.cells.size(), 1u) << c.token;
        const BoardCellData& cell = layout.cells[0];
        EXPECT_EQ(cell.isBringDownGoal, c.exit) << c.token;
        EXPECT_EQ(cell.dropDirection, c.drop) << c.token;
        EXPECT_EQ(cell.generator, c.generator) << c.token;
        EXPECT_EQ(cell.generatorDropDirection, c.generatorDrop) << c.token;
    }
}

// DrawsColors tells whether a level needs colour weights. Mice, a box and a chip of fixed colour
// draw nothing. A random chip does, and so does a generator, even on a cell that starts without a
// chip.
TEST(BoardDataTest, ToyMiceOnTheBoardAreCountedAndDrawsAreNoticed) {
    const BoardLayout mice = ParseBoardOk("TA:BF-TA:BF-TA:BA.C1-O-O-O-O-O-TA:BG");
    EXPECT_EQ(mice.toyMiceOnBoard, 2);
    EXPECT_FALSE(mice.DrawsColors());
    EXPECT_TRUE(ParseBoardOk("O-O-O-O-O-O-O-O-TA:BA").DrawsColors());
    EXPECT_TRUE(ParseBoardOk("O-O-O-O-O-O-O-O-TA.S1").DrawsColors());
}

TEST(SystemDataTest, AConveyorThatComesBackToItsStartIsAClosedLoop) {
    DocumentProblems problems;
    // Eight steps from (1, 6) end on the start tile again. That last step adds no tile, so the
    // path has 8 entries and not 9, and no tile is visited twice.
    const SystemData data = ParseSystemData("B=1.2:RRDDLLUU", &problems);
    EXPECT_FALSE(problems.HasError());
    ASSERT_EQ(data.conveyors.size(), 1u);
    const ConveyorPath& path = data.conveyors[0];
    ASSERT_EQ(path.size(), 8u);
    // Document row 2 is board row 6; the loop's first tile takes from its last.
    EXPECT_EQ(path[0], (ConveyorData{1, 5, 1, 6}));
    // Two steps each way: right to x = 3, down to y = 4, left to x = 1, then up. D lowers the
    // board row, because board rows count from the bottom.
    const std::vector<BoardPosition> tiles{{1, 6}, {2, 6}, {3, 6}, {3, 5}, {3, 4}, {2, 4}, {1, 4}, {1, 5}};
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(path[i].Cur(), tiles[i]) << i;
        if (i > 0) {
            EXPECT_EQ(path[i].Prev(), tiles[i - 1]) << i;
        }
    }
}

// Each entry reads previous x, previous y, own x, own y. Three steps from column 0 reach columns 0
// to 3, and the first tile takes from the last one, (3, 0), so an open conveyor wraps round just
// as a closed one does.
TEST(SystemDataTest, AnOpenConveyorGetsOneTileMoreThanItsSteps) {
    DocumentProblems problems;
    const SystemData data = ParseSystemData("B=0.8:RRR", &problems);
    EXPECT_FALSE(problems.HasError());
    ASSERT_EQ(data.conveyors.size(), 1u);
    const ConveyorPath expected{{3, 0, 0, 0}, {0, 0, 1, 0}, {1, 0, 2, 0}, {2, 0, 3, 0}};
    EXPECT_EQ(data.conveyors[0], expected);
}

TEST(SystemDataTest, UpStepsGoUpTheScreenFromTheFlippedStartRow) {
    // Document row 8 is the bottom row; U climbs to board row 1, D would go below the board.
    const ConveyorPath path = BuildConveyorPath({0, ChangeCoordinateSystem(8)}, "UR");
    // BuildConveyorPath expects a start already in board rows; the caller does the flip. Here (0,
    // 0) goes up to (0, 1) and right to (1, 1).
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[1].Cur(), (BoardPosition{0, 1}));
    EXPECT_EQ(path[2].Cur(), (BoardPosition{1, 1}));
    EXPECT_EQ(path[0].Prev(), (BoardPosition{1, 1}));
}

// A caret separates sections, a dash separates groups, and a comma separates positions that share
// one direction and distance. The two moving groups therefore give three entries. Rows flip as 8 -
// row: 3 becomes 5 and 0 becomes 8, while the middle row 4 stays 4 and would not reveal a missing
// flip.
TEST(SystemDataTest, RotatingSquaresAndMovingCellsTurnTheirRows) {
    DocumentProblems problems;
    const SystemData data = ParseSystemData("R=2.3:0:2-2.3:1:2^M=0.4,1.4:0:3-5.0:7:1", &problems);
    EXPECT_FALSE(problems.HasError());
    const std::vector<RotationData> rotations{{2, 5, true, 2}, {2, 5, false, 2}};
    EXPECT_EQ(data.rotations, rotations);
    const std::vector<MovementData> movements{
        {0, 4, Side::Right, 3}, {1, 4, Side::Right, 3}, {5, 8, Side::LeftBottom, 1}};
    EXPECT_EQ(data.movements, movements);
}

// A repeated section adds to the earlier one: the two B sections give two conveyors. The unknown
// X, the Q without a value and the empty section between two carets are passed over without an
// error. Positions are not compared with a board here, as the parser is given none.
TEST(SystemDataTest, SectionsAreReadInOrderAndUnknownSectionsAreSkipped) {
    DocumentProblems problems;
    const SystemData data = ParseSystemData("X=1.1:RR^B=0.0:R^Q^^B=5.5:L^R=0.0:5:1", &problems);
    EXPECT_FALSE(problems.HasError());
    ASSERT_EQ(data.conveyors.size(), 2u);
    EXPECT_EQ(data.conveyors[0][0].Cur(), (BoardPosition{0, 8}));
    EXPECT_EQ(data.conveyors[1][0].Cur(), (BoardPosition{5, 3}));
    ASSERT_EQ(data.rotations.size(), 1u);
    EXPECT_FALSE(data.rotations[0].clockwise);  // any direction other than 0 is counter-clockwise
    // The problem list may be left out, and an empty text gives data without any decorations.
    EXPECT_EQ(ParseSystemData(""), SystemData{});
}

// The two positions before ":0:2" share that orientation and last value and become separate
// biscuits. Orientation 1 is horizontal and 0 is not, and document row 0 turns into board row 8.
TEST(MissionDataTest, EveryPositionOfAGroupBecomesABiscuit) {
    DocumentProblems problems;
    const auto biscuits = ParseMissionData("C=3.3:1:1-0.0,1.0:0:2^Z=junk", &problems);
    EXPECT_FALSE(problems.HasError());
    const std::vector<BiscuitData> expected{{3, 5, true, 1}, {0, 8, false, 2}, {1, 8, false, 2}};
    EXPECT_EQ(biscuits, expected);
    EXPECT_TRUE(ParseMissionData("").empty());
}

TEST(LevelDocumentTest, DecorationsOnTheBoardMakeAWellFormedLevel) {
    auto tokens = testing::PlainTokens(5);
    // Holes at the ends of row 4 give the moving cells somewhere to go.
    testing::TokenAt(tokens, 3, 4) = "O";
    // The group at columns 0 and 1 moves 3 to the right and so lands on columns 3 and 4, exactly
    // these two holes.
    testing::TokenAt(tokens, 4, 4) = "O";
    nlohmann::json document = With(PlainDocument(), "board_data", testing::JoinTokens(tokens));
    // The three decorations keep apart: the conveyor runs along document row 8, the square covers
    // columns 2 and 3 of rows 1 and 2, and the movers stay in row 4.
    document["system_data"] = "B=0.8:RRR^R=2.1:0:2^M=0.4,1.4:0:3";
    document["mission_data"] = "C=3.3:1:1";
    const ParsedLevelDocument doc = ParseOk(document);
    EXPECT_EQ(doc.system.conveyors.size(), 1u);
    EXPECT_EQ(doc.system.rotations.size(), 1u);
    // One M group with two positions counts as two movements.
    EXPECT_EQ(doc.system.movements.size(), 2u);
    EXPECT_EQ(doc.biscuits.size(), 1u);
}

// In a goal BC stands for SpecialChip4, on the board for a horizontal bomb. Merging the two code
// tables would break one of them. Row 4 is the same in document and board rows, so the lookup
// needs no flip.
TEST(LevelDocumentTest, BoardTokensAndGoalCodesMeanDifferentThingsForBC) {
    const ParsedLevelDocument doc =
        ParseOk(WithTokens(With(PlainDocument(), "clear_condition", "BC:3"), {{1, 4, "TA:BC"}}));
    EXPECT_EQ(doc.goals[0].conditionType, BoardIngredient::SpecialChip4);
    EXPECT_EQ(doc.board.FindCell({1, 4})->elements[0].type, BoardIngredient::HorizontalBomb);
}

TEST(LevelDocumentTest, ZeroColourWeightsAreFineWhenTheBoardNeverDrawsAColour) {
    // Fixed colours only and no generator: nothing is ever drawn.
    std::vector<std::string> tokens;
    // The colours come out as 1,1,2,2,3,3,1,1,2 from top to bottom, so no three neighbours are
    // alike. Every chip has an explicit number, which keeps DrawsColors false.
    for (int i = 0; i < 9; ++i) tokens.push_back("TA:BA.C" + std::to_string(1 + (i / 2) % 3));
    nlohmann::json document = With(PlainDocument(), "board_data", testing::JoinTokens(tokens));
    document["drop_data"] = "0,0,0,0,0,0,0,0";
    // The result is not needed: ParseOk itself fails the test if the zero weights are refused.
    ParseOk(document);
}

}  // namespace
}  // namespace Quorvane
