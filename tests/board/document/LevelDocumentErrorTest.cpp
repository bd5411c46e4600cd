// Malformed level documents: each is refused as a whole, with one error naming the field, the item
// and what is wrong, and nothing of it is half-parsed into a level.
#include <gtest/gtest.h>

#include "LevelDocumentFixtures.h"
#include "board/document/LevelDocument.h"
#include "board/document/LevelProperty.h"

namespace Quorvane {
namespace {

using nlohmann::json;
using testing::PlainDocument;
using testing::With;
using testing::Without;
using testing::WithTokens;

// One row of the table that drives the parameterised test below. A new malformed document is
// covered by adding a row to Cases(), with no new test body.
struct MalformedCase {
    // Becomes the last part of the test's name through the lambda at the instantiation, so it has
    // to be unique in the table and, by GoogleTest's rules, made of letters, digits and
    // underscores only.
    const char* name;
    // Held as text and not as a json value because a row such as NotJson cannot be represented as
    // parsed JSON at all.
    std::string text;          // the document's JSON text
    // Looked up with find, so it may start anywhere in the error's text. An empty fragment would
    // match every error, so each row needs a telling piece of it: the field, the place or the
    // reason.
    std::string expectedText;  // a fragment of the error's one-line text
};

// Turns a document built by the fixtures into the text form that the parser reads, so that rows
// built as json and rows written by hand go the same way through the test.
std::string Dump(const json& document) {
    return document.dump();
}

// Five full columns with holes at columns 3 and 4 of document row 4, where moving cells may go.
json WithMoves(std::string_view systemData, std::vector<testing::TokenChange> extraHoles = {}) {
    // The list is taken by value, so these additions do not reach the caller. All holes have to go
    // into one WithTokens call, since that function rebuilds the board from plain tokens and would
    // drop the changes of an earlier call. Changes are applied in order, so these two positions
    // end as holes whatever the caller put there.
    extraHoles.push_back({3, 4, "O"});
    extraHoles.push_back({4, 4, "O"});
    // The column count is given twice, and both have to agree. WithTokens assumes 3 columns by
    // default, which makes 27 tokens, while the hole at column 3, row 4 is token 3 * 9 + 4 = 31,
    // so the checked access in TokenAt would throw.
    return With(WithTokens(PlainDocument(5), extraHoles, 5), "system_data", std::string(systemData));
}

// Rows are grouped by the field they break. Positions in the expected texts are document
// positions: columns count from the left and rows from the top, both from 0. Board tokens run down
// one column after the other, nine to a column, so column 2, row 4 is token 2 * 9 + 4 = 22. A
// conveyor's tiles count from 0 at its start: 0.8:RRL visits columns 0, 1, 2 and 1 of row 8, so
// tiles 1 and 3 are the same one.
std::vector<MalformedCase> Cases() {
    // The fixture helpers take the document by value and return the changed copy, so each row
    // starts from this same well-formed level and a change in one row cannot leak into another.
    const json plain = PlainDocument();
    // Several rows sit just past a limit. PlainDocument(13) makes 13 * 9 = 117 tokens where 12 * 9
    // = 108 are allowed. In DropsOverflow each weight fits in a signed 32-bit number, but their
    // sum of 4000000000 does not. In TwoMoversOntoOnePosition the cell at 4.3 goes down by 1 and
    // the one at 2.4 goes right by 2, so both arrive at column 4, row 4. In
    // LaterMoverLeavesWhereAnEarlierOneArrives cell 0 goes from column 1 to column 2 while cell 1,
    // listed after it, goes from column 2 to column 3.
    return {
        // --- the JSON itself and its fields
        {"NotJson", "{\"move_cnt\": 20,", "document: not valid JSON"},
        {"NotAnObject", "[1, 2]", "document: must be one JSON object, not array"},
        {"MissingMoves", Dump(Without(plain, "move_cnt")), "move_cnt: missing"},
        {"NullMoves", Dump(With(plain, "move_cnt", nullptr)), "move_cnt: missing"},
        {"MovesAsText", Dump(With(plain, "move_cnt", "20")), "move_cnt: must be a number, not string"},
        {"FractionalMoves", Dump(With(plain, "move_cnt", 2.5)), "move_cnt: must be a whole number"},
        {"HugeMoves", Dump(With(plain, "move_cnt", 10000000000LL)),
         "move_cnt: 10000000000 does not fit in 32 bits"},
        {"HugeNegativeMoves", Dump(With(plain, "move_cnt", -10000000000LL)),
         "move_cnt: -10000000000 does not fit in 32 bits"},
        {"NoMoves", Dump(With(plain, "move_cnt", 0)), "move_cnt: 0 moves; a level needs at least 1"},
        {"OptionalNumberOfWrongType", Dump(With(plain, "gid", true)), "gid: must be a number, not boolean"},
        {"BoardAsNumber", Dump(With(plain, "board_data", 5)), "board_data: must be a string, not number"},
        {"MissingBoard", Dump(Without(plain, "board_data")), "board_data: missing"},
        {"MissingDrops", Dump(Without(plain, "drop_data")), "drop_data: missing"},
        {"MissingGoals", Dump(Without(plain, "clear_condition")), "clear_condition: missing"},
        {"SystemDataAsObject", Dump(With(plain, "system_data", json::object())),
         "system_data: must be a string"},

        // --- drop_data
        {"TooFewDrops", Dump(With(plain, "drop_data", "20,20,20,20,20,0,2")),
         "drop_data: 7 items, at least 8"},
        {"EmptyDrops", Dump(With(plain, "drop_data", "")), "drop_data: missing or empty"},
        {"NegativeDrop", Dump(With(plain, "drop_data", "20,20,-5,20,20,0,0,0")),
         "drop_data item 2: green weight -5 is negative"},
        {"DropsOverflow", Dump(With(plain, "drop_data", "2000000000,2000000000,0,0,0,0,0,0")),
         "more than a draw can hold"},
        {"NoColourToDraw", Dump(With(plain, "drop_data", "0,0,0,0,0,0,2,5")),
         "drop_data: all six colour weights are 0, but the board draws colours"},
        {"OneColourToDraw", Dump(With(plain, "drop_data", "0,0,30,0,0,0,0,0")),
         "drop_data: only one colour weight is above 0, but the board has a generator"},

        // --- clear_condition
        {"EmptyGoals", Dump(With(plain, "clear_condition", "")), "clear_condition: missing or empty"},
        {"RepeatedGoal", Dump(With(plain, "clear_condition", "BA.C1:5-YA:2-BA.C1:3")),
         "clear_condition goal 2: RedChip (BA.C1) is already a goal"},
        {"GoalWithoutCount", Dump(With(plain, "clear_condition", "BA.C1")),
         "clear_condition goal 0: \"BA.C1\" is not CODE:COUNT"},
        {"TrailingGoalSeparator", Dump(With(plain, "clear_condition", "BA.C1:5-")),
         "clear_condition goal 1: empty goal"},

        // --- board_data
        {"TokenWithoutTA", Dump(WithTokens(plain, {{0, 4, "BA:TA"}})),
         "board_data token 4 (column 0, row 4): a cell token must start with \"TA\""},
        {"TwoChips", Dump(WithTokens(plain, {{2, 4, "TA:BA:BB"}})),
         "board_data token 22 (column 2, row 4): two occupants in one cell: BA and BB"},
        {"BoxAndChip", Dump(WithTokens(plain, {{1, 1, "TA:BG.L2:BA.C3"}})),
         "token 10 (column 1, row 1): two occupants in one cell: BG and BA"},
        {"MouseAndBomb", Dump(WithTokens(plain, {{1, 1, "TA:BF:BE"}})),
         "two occupants in one cell: BF and BE"},
        {"ColourSeven", Dump(WithTokens(plain, {{1, 2, "TA:BA.C7"}})),
         "token 11 (column 1, row 2): colour \"7\" is out of range 0-6"},
        {"ColourLetter", Dump(WithTokens(plain, {{1, 2, "TA:BA.Cx"}})), "colour \"x\" is out of range 0-6"},
        {"ColourMissing", Dump(WithTokens(plain, {{1, 2, "TA:BA.C"}})), "colour \"\" is out of range 0-6"},
        {"ChipModifierNotAColour", Dump(WithTokens(plain, {{1, 2, "TA:BA.L1"}})),
         "modifier \"L1\" of the colour chip is not a colour"},
        {"TwoColours", Dump(WithTokens(plain, {{1, 2, "TA:BA.C1.C2"}})),
         "the colour chip is given two colours"},
        {"GrassLevelThree", Dump(WithTokens(plain, {{1, 3, "TA:YA.L3:BA"}})),
         "level \"3\" of the grass tile is out of range 1-2"},
        {"BoxLevelSix", Dump(WithTokens(plain, {{1, 3, "TA:BG.L6"}})),
         "level \"6\" of the box is out of range 1-5"},
        {"BoxLevelZero", Dump(WithTokens(plain, {{1, 3, "TA:BG.L0"}})),
         "level \"0\" of the box is out of range 1-5"},
        {"JailLevelFour", Dump(WithTokens(plain, {{1, 3, "TA:BA:LA.L4"}})),
         "level \"4\" of the spring jail is out of range 1-3"},
        {"GrassModifierNotALevel", Dump(WithTokens(plain, {{1, 3, "TA:YA.C1:BA"}})),
         "modifier \"C1\" of the grass tile is not a level"},
        {"TwoLevels", Dump(WithTokens(plain, {{1, 3, "TA:YA.L1.L2:BA"}})),
         "the grass tile is given two levels"},
        {"TwoGrassTiles", Dump(WithTokens(plain, {{1, 3, "TA:YA:YA.L2:BA"}})),
         "a second grass tile in one cell"},
        {"TwoJails", Dump(WithTokens(plain, {{1, 3, "TA:BA:LA:LA"}})), "a second spring jail in one cell"},
        {"TwoCellParts", Dump(WithTokens(plain, {{1, 3, "TA:BA:TA"}})), "a second \"TA\" part"},
        {"TwoGenerators", Dump(WithTokens(plain, {{1, 0, "TA.S1.S2:BA"}})), "\"TA\" attaches two generators"},
        {"TwoExits", Dump(WithTokens(plain, {{1, 8, "TA.C1.C1"}})), "makes the cell a toy-mouse exit twice"},
        {"LongKind", Dump(WithTokens(plain, {{1, 3, "TA:BAC1"}})),
         "part \"BAC1\" is not a two-letter kind followed by \".\" modifiers"},
        {"EmptyPart", Dump(WithTokens(plain, {{1, 3, "TA::BA"}})), "part \"\" is not a two-letter kind"},
        {"EmptyModifier", Dump(WithTokens(plain, {{1, 3, "TA.:BA"}})), "\"TA\" has an empty modifier"},
        {"EmptyToken", Dump(WithTokens(plain, {{2, 8, ""}})),
         "board_data token 26 (column 2, row 8): empty token"},
        {"WhiteSpaceInToken", Dump(WithTokens(plain, {{0, 5, " TA:BA"}})), "token 5 (column 0, row 5)"},
        {"TooManyTokens", Dump(PlainDocument(13)), "board_data: too many tokens: 117, at most 108"},
        {"PartialColumn",
         Dump(With(plain, "board_data", "TA:BA-TA:BA-TA:BA-TA:BA-TA:BA-TA:BA-TA:BA-TA:BA-TA:BA-TA:BA")),
         "board_data: 10 tokens is not a whole number of columns"},
        {"OnlyHoles", Dump(With(plain, "board_data", "O-O-O-O-O-O-O-O-O")), "board_data: no cell at all"},
        {"EmptyBoard", Dump(With(plain, "board_data", "")), "board_data: missing or empty"},

        // --- system_data: conveyors
        {"SectionWithoutValue", Dump(With(plain, "system_data", "R=0.0:0:1^B")),
         "system_data section 1: \"B\" has no \"=\""},
        {"ConveyorWithoutSteps", Dump(With(plain, "system_data", "B=1.2")),
         "system_data conveyor path 0: \"1.2\" is not X.Y:STEPS"},
        {"ConveyorEmptySteps", Dump(With(plain, "system_data", "B=0.8:R-1.2:")),
         "system_data conveyor path 1 (column 1, row 2): the path has no steps"},
        {"ConveyorPositionOneNumber", Dump(With(plain, "system_data", "B=1:RR")),
         "conveyor path 0: position \"1\" is not X.Y"},
        {"ConveyorEndsDiagonally", Dump(With(plain, "system_data", "B=0.8:RU")),
         "conveyor path 0 (column 0, row 8): the open path ends at column 1, row 7, diagonal to its start"},
        {"ConveyorVisitsATileTwice", Dump(With(plain, "system_data", "B=0.8:RRL")),
         "the path visits the tile at column 1, row 8 twice (tiles 1 and 3)"},
        {"ConveyorOffTheCells", Dump(With(plain, "system_data", "B=0.8:RRRR")),
         "conveyor path 0 (column 0, row 8): tile 3 at column 3, row 8 is not on a cell of the board"},
        {"ConveyorOverAHole", Dump(With(WithTokens(plain, {{1, 8, "O"}}), "system_data", "B=0.8:RR")),
         "tile 1 at column 1, row 8 is not on a cell"},
        {"ConveyorsShareATile", Dump(With(plain, "system_data", "B=0.8:R-1.8:R")),
         "system_data conveyor path 1 (column 1, row 8): the tile at column 1, row 8 is also on conveyor "
         "path 0"},

        // --- system_data: rotating squares
        {"SquareShortOfFields", Dump(With(plain, "system_data", "R=2.3:0")),
         "system_data rotating square 0: \"2.3:0\" is not X.Y:D:S"},
        {"SquareOfNoCells", Dump(With(plain, "system_data", "R=0.3:0:0")), "size 0 is less than one cell"},
        {"SquarePastTheBoard", Dump(With(plain, "system_data", "R=2.3:0:2")),
         "system_data rotating square 0 (column 2, row 3): the square of size 2 needs a cell at column 3, "
         "row 3"},
        {"SquarePastTheBottom", Dump(With(plain, "system_data", "R=0.8:0:2")),
         "needs a cell at column 0, row 9"},
        {"SquaresOverlap", Dump(With(plain, "system_data", "R=0.3:0:2-1.3:1:2")),
         "rotating square 1 (column 1, row 3): overlaps rotating square 0 at column 1, row 3"},

        // --- system_data: moving cells
        {"MoverShortOfFields", Dump(WithMoves("M=0.4:0")),
         "system_data moving-cell group 0: \"0.4:0\" is not POSITIONS:DIR:DIST"},
        {"MoverDirectionOutOfRange", Dump(WithMoves("M=0.4:8:1")), "direction 8 is not a side 0-7"},
        {"MoverPositionMissing", Dump(WithMoves("M=:0:1")), "moving-cell group 0: no position"},
        {"MoverOnAHole", Dump(WithMoves("M=3.4:1:1")),
         "system_data moving cell 0 (column 3, row 4): the board has no cell here to move"},
        {"MoverLeavesTheBoard", Dump(WithMoves("M=0.4:1:1")),
         "moving 1 towards Left leaves the 12 x 9 board"},
        // Every edge holds: the last column, the top row and the bottom row are the board's last.
        {"MoverLeavesTheRightEdge", Dump(With(PlainDocument(12), "system_data", "M=11.4:0:1")),
         "system_data moving cell 0 (column 11, row 4): moving 1 towards Right leaves the 12 x 9 board"},
        {"MoverLeavesTheTopEdge", Dump(WithMoves("M=2.0:2:1")),
         "system_data moving cell 0 (column 2, row 0): moving 1 towards Top leaves the 12 x 9 board"},
        {"MoverLeavesTheBottomEdge", Dump(WithMoves("M=2.8:3:1")),
         "system_data moving cell 0 (column 2, row 8): moving 1 towards Bottom leaves the 12 x 9 board"},
        {"MoverHugeDistance", Dump(WithMoves("M=2.4:0:2147483647")), "leaves the 12 x 9 board"},
        {"MoverOntoAStandingCell", Dump(WithMoves("M=2.4:2:1")),
         "moving cell 0 (column 2, row 4): moves onto the cell at column 2, row 3, which does not move"},
        {"TwoMoversOnOneCell", Dump(WithMoves("M=2.4,2.4:0:1")),
         "moving cell 1 (column 2, row 4): the cell is already moving cell 0"},
        {"TwoMoversOntoOnePosition", Dump(WithMoves("M=4.3:3:1-2.4:0:2")),
         "moves onto column 4, row 4 together with moving cell 0"},
        {"MoverAlsoRotates", Dump(WithMoves("R=1.3:0:2^M=2.4:0:1")),
         "moving cell 0 (column 2, row 4): the cell is also in rotating square 0"},
        // Cell 1 leaves (2, row 4) for the hole at column 3 in the move in which cell 0 arrives there.
        {"LaterMoverLeavesWhereAnEarlierOneArrives", Dump(WithMoves("M=1.4,2.4:0:1")),
         "moving cell 1 (column 2, row 4): leaves column 2, row 4 in the same move in which moving cell 0, "
         "listed before it, moves onto it"},
        // Listed the safe way round for the first move, the order is wrong for the move back.
        {"LaterMoverLeavesWhereAnEarlierOneArrivesOnTheWayBack", Dump(WithMoves("M=2.4,1.4:0:1")),
         "moving cell 1 (column 1, row 4): leaves column 2, row 4 on its way back in the same move in which "
         "moving cell 0, listed before it, moves onto it; on the way back the two swap roles"},

        // --- mission_data
        {"BiscuitSectionWithoutValue", Dump(With(plain, "mission_data", "C")),
         "mission_data section 0: \"C\" has no \"=\""},
        {"BiscuitShortOfFields", Dump(With(plain, "mission_data", "C=1.3:1")),
         "mission_data biscuit group 0: \"1.3:1\" is not POSITIONS:O:M"},
        {"BiscuitOfNoSize", Dump(With(plain, "mission_data", "C=1.3:1:0")),
         "biscuit group 0 (column 1, row 3): magnification 0 is out of range 1-12"},
        {"BiscuitOnAHole",
         Dump(With(WithTokens(plain, {{1, 3, "O"}}), "mission_data", "C=0.3:1:1-1.3,2.3:0:1")),
         "mission_data biscuit 1 (column 1, row 3): the board has no cell here to put the biscuit on"},
    };
}

// Adds nothing to the GoogleTest base: it only fixes the parameter type and gives the suite its
// name, which TEST_P and the instantiation below have to repeat exactly.
class MalformedLevelDocumentTest : public ::testing::TestWithParam<MalformedCase> {};

// Runs once for each row. It sends the same text through both ways of checking a document, the
// full parse and Validate, and holds the first to the row's fragment and the second to the first.
TEST_P(MalformedLevelDocumentTest, IsRefusedWithOneErrorThatSaysWhereAndWhat) {
    const MalformedCase& c = GetParam();
    const LevelDocumentResult result = ParseLevelDocument(c.text);
    // An assertion that ends the test, because the lines below read Error(), which has a meaning
    // only for a refused document. The text is printed so that a wrongly accepted row can be
    // reproduced.
    ASSERT_FALSE(result.IsOk()) << "accepted: " << c.text;
    // Both texts are printed on failure, since a bare comparison with npos would not show how the
    // wording differs.
    EXPECT_NE(result.Error().ToString().find(c.expectedText), std::string::npos)
        << "error:    " << result.Error().ToString() << "\nexpected: " << c.expectedText;
    // Validate gives the same verdict.
    const auto validated = LevelProperty::Validate(c.text);
    // Has to stop the test when there is no error, as the next line dereferences the optional.
    ASSERT_TRUE(validated.has_value());
    // Compares the whole text and not the fragment, so the two entry points cannot come to differ
    // even in the parts that the row leaves out.
    EXPECT_EQ(validated->ToString(), result.Error().ToString());
}

// The lambda replaces GoogleTest's default numbering with the row's name, so a failing document
// can be found, or run alone with a filter, by name and stays findable when rows are added before
// it.
INSTANTIATE_TEST_SUITE_P(Documents, MalformedLevelDocumentTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// The table checks only the joined text. This test reads the members one by one, for callers that
// use the place or the field without taking the sentence apart.
TEST(LevelDocumentErrorTest, TheErrorCarriesItsPartsApart) {
    const auto result = ParseLevelDocument(Dump(WithTokens(PlainDocument(), {{2, 4, "TA:BA:BG"}})));
    ASSERT_FALSE(result.IsOk());
    const LevelDocumentError& error = result.Error();
    EXPECT_EQ(error.field, "board_data");
    EXPECT_EQ(error.itemKind, "token");
    // The position in the token list, which agrees with the column and row below: 2 * 9 + 4 = 22.
    EXPECT_EQ(error.index, 22);
    EXPECT_EQ(error.column, 2);
    EXPECT_EQ(error.row, 4);
    // Compared in full to show that the message holds the reason alone. The field, the token
    // number and the place stay in their own members and are not repeated here.
    EXPECT_EQ(error.message, "two occupants in one cell: BA and BG (a cell holds one chip or one box)");
}

// Pins the order in which faults are reported. The goal list names YA twice, and the first board
// token lacks its leading TA, so either fault alone would refuse the level.
TEST(LevelDocumentErrorTest, TheFirstFaultOfTheDocumentIsTheOneReported) {
    // Both the goals and the board are broken; the goals come first.
    json document = WithTokens(With(PlainDocument(), "clear_condition", "YA:1-YA:2"), {{0, 1, "BA"}});
    const auto result = ParseLevelDocument(Dump(document));
    ASSERT_FALSE(result.IsOk());
    // Only the field is compared, since the order is the point here; the wording for a repeated
    // goal is covered by the RepeatedGoal row.
    EXPECT_EQ(result.Error().field, "clear_condition");
}

// Covers the overloads that take an already mapped PacketGameInfo, where no JSON text is read and
// the checks have to work on the record's values alone.
TEST(LevelDocumentErrorTest, AMappedRecordWithEmptyRequiredTextsIsRefused) {
    // Starts from the plain document so that the member changed next is the only fault in the
    // record.
    PacketGameInfo info = PlainDocument().get<PacketGameInfo>();
    // A string member of the record cannot be absent as a JSON field can, so an empty one has to
    // count as missing. That is why the expected message says "missing or empty".
    info.board_data.clear();
    const auto result = ParseLevelDocument(info);
    ASSERT_FALSE(result.IsOk());
    EXPECT_EQ(result.Error().ToString(), "board_data: missing or empty; the board needs its cell tokens");

    // Maps the record afresh, which restores the board text cleared above; otherwise the record
    // would carry two faults and the check on the move count would depend on their order.
    info = PlainDocument().get<PacketGameInfo>();
    info.move_cnt = 0;
    // Guards the arrow on the next line, which would otherwise read through an empty optional. The
    // record does not change between the two calls, so both judge the same values.
    ASSERT_TRUE(LevelProperty::Validate(info).has_value());
    EXPECT_EQ(LevelProperty::Validate(info)->field, "move_cnt");
}

// Keeps a damaged or huge document from flooding a log: the offending text is quoted in the error,
// but only its beginning.
TEST(LevelDocumentErrorTest, ALongOffendingTextIsShortenedInTheMessage) {
    // The parentheses matter: they ask for 500 copies of the letter, while braces would be read as
    // a list of characters. The result has no colon and no dash, so it is one single goal without
    // a count.
    const std::string longCode(500, 'Z');
    const auto result = ParseLevelDocument(Dump(With(PlainDocument(), "clear_condition", longCode)));
    ASSERT_FALSE(result.IsOk());
    // The bound is on the whole one-line text, place and reason included, so quoting the 500
    // letters in full would break it several times over.
    EXPECT_LT(result.Error().ToString().size(), 120u);
    // The dots have to follow the kept letters directly and stand inside the closing quote, which
    // shows the reader that the quoted text was cut.
    EXPECT_NE(result.Error().ToString().find("ZZZZ...\""), std::string::npos);
}

}  // namespace
}  // namespace Quorvane
