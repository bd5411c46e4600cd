// The level definition of a running level: what SetLevelProperty keeps, what it tells the HUD,
// the move and goal counting, and the toy-mouse limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelDocumentFixtures.h"
#include "board/document/LevelDocument.h"
#include "board/document/LevelProperty.h"

namespace Quorvane {
namespace {

using testing::PlainDocument;
using testing::With;

// Records what the level definition asks the HUD to show.
class RecordingHud : public LevelHud {
public:
    void MakeClearCondition(const LevelGoal& goal) override {
        made.push_back(goal);
        // Keeps the address rather than a copy, so a test can watch the count change later. This
        // relies on the level leaving its goals in place after this call; storage that moved them
        // while adding the next goal would leave the pointer dangling.
        displays.push_back(&goal);
    }
    void DestroyClearConditions() override {
        ++destroyed;
        // The goals these pointers refer to may go away once the level is cleared, so they are
        // dropped here, while the copies in made stay for comparison.
        displays.clear();
    }
    void SetMoveCount(int32_t value) override { moves.push_back(value); }
    void SetPowerUpGauge(int32_t value, int32_t maxValue) override { gauge.emplace_back(value, maxValue); }

    // Copies of the goals as they were when shown. Counting down later does not alter them, so the
    // starting counts can still be compared.
    std::vector<LevelGoal> made;
    std::vector<const LevelGoal*> displays;
    int destroyed = 0;
    std::vector<int32_t> moves;
    std::vector<std::pair<int32_t, int32_t>> gauge;
};

// Converts the JSON straight into the packet without going through ParseLevelDocument, so the
// results come from SetLevelProperty's own reading of the strings.
PacketGameInfo Info(const nlohmann::json& document) {
    return document.get<PacketGameInfo>();
}

class LevelPropertyTest : public ::testing::Test {
protected:
    RecordingHud hud;
    // Declared after hud, so that hud exists before its address is taken here and is destroyed
    // after the level.
    LevelProperty level{&hud};
};

TEST_F(LevelPropertyTest, SetLevelPropertyKeepsWhatTheDocumentSays) {
    nlohmann::json document = PlainDocument(5);
    document["clear_condition"] = "BA.C1:30-YA:12-BF:2";
    document["drop_data"] = "20,20,20,20,20,0,2,5";
    document["move_cnt"] = 25;
    document["powerup"] = 80;
    // Rows in the text count from the top while board y grows upwards, so y = 8 - row: the
    // rotation cell 2.3 becomes x 2, y 5. Cells joined by a comma share the direction and count
    // that follow, so this one M entry yields two movements.
    document["system_data"] = "B=1.2:RRDDLLUU^R=2.3:0:2^M=0.4,1.4:0:3";
    document["mission_data"] = "C=3.3:1:1";
    level.SetLevelProperty(Info(document));

    EXPECT_EQ(level.dropChipProb, (std::array<int32_t, 6>{20, 20, 20, 20, 20, 0}));
    // The first six numbers of drop_data are the chip probabilities. The seventh, 2, caps the mice
    // on the board at once, and the eighth, 5, is the mouse probability.
    EXPECT_EQ(level.maxCountToyMouseOnBoard, 2);
    EXPECT_EQ(level.dropToyMouseProb, 5);
    EXPECT_EQ(level.maxCountOfGeneratingToyMouse, 2);  // from the BF goal
    EXPECT_EQ(level.generatedToyMouseOnBoard, 0);
    EXPECT_EQ(level.totalGeneratedToyMouse, 0);
    EXPECT_EQ(level.MoveCount(), 25);
    EXPECT_EQ(level.MaxValuePowerUpGauge(), 80);
    ASSERT_EQ(level.listClearCondition.size(), 3u);
    EXPECT_EQ(level.listClearCondition.at(BoardIngredient::GrassTile).conditionCount, 12);
    EXPECT_EQ(level.ClearConditionOrder(),
              (std::vector<BoardIngredient>{BoardIngredient::RedChip, BoardIngredient::GrassTile,
                                            BoardIngredient::ToyMouse}));
    ASSERT_EQ(level.listConveyorDatas.size(), 1u);
    EXPECT_EQ(level.listConveyorDatas[0].size(), 8u);
    // The path starts at 1.2, which is x 1, y 6, and its eight letters lead back there, so there
    // are eight tiles and no ninth on top of the first. The last U arrives from x 1, y 5, which is
    // why the first tile pairs that position with its own.
    EXPECT_EQ(level.listConveyorDatas[0][0], (ConveyorData{1, 5, 1, 6}));
    EXPECT_EQ(level.listRotationDatas, (std::vector<RotationData>{{2, 5, true, 2}}));
    EXPECT_EQ(level.listMovementDatas,
              (std::vector<MovementData>{{0, 4, Side::Right, 3}, {1, 4, Side::Right, 3}}));
    // The flags run opposite ways in the text: 1 gives true for a biscuit, whereas 0 gives true
    // for the rotation above.
    EXPECT_EQ(level.listBiscuitDatas, (std::vector<BiscuitData>{{3, 5, true, 1}}));
}

TEST_F(LevelPropertyTest, TheLenientReadingOfAValidDocumentEqualsTheStrictOne) {
    nlohmann::json document = PlainDocument(5);
    document["clear_condition"] = "BA.C2:9-BG:4";
    document["system_data"] = "B=0.8:RRR^R=2.1:1:2";
    document["mission_data"] = "C=0.3,1.3:0:1";
    // The strict parser's info feeds the lenient reader below, so both work from the same strings
    // and a difference can only come from how they read them.
    const auto parsed = ParseLevelDocument(document.dump());
    ASSERT_TRUE(parsed.IsOk()) << parsed.Error().ToString();
    level.SetLevelProperty(parsed.Value().info);

    EXPECT_EQ(level.dropChipProb, parsed.Value().drop.dropChipProb);
    EXPECT_EQ(level.listConveyorDatas, parsed.Value().system.conveyors);
    EXPECT_EQ(level.listRotationDatas, parsed.Value().system.rotations);
    EXPECT_EQ(level.listMovementDatas, parsed.Value().system.movements);
    EXPECT_EQ(level.listBiscuitDatas, parsed.Value().biscuits);
    ASSERT_EQ(level.listClearCondition.size(), parsed.Value().goals.size());
    for (const LevelGoal& goal : parsed.Value().goals) {
        // Equal sizes plus a match for each parsed goal leave no room for extra goals in the
        // level. The ASSERT stops the test before the next line would dereference a null result.
        ASSERT_NE(level.FindClearCondition(goal.conditionType), nullptr);
        EXPECT_EQ(*level.FindClearCondition(goal.conditionType), goal);
    }
}

TEST_F(LevelPropertyTest, TheHudGetsOneDisplayPerGoalInDocumentOrderAndTheMoveCount) {
    level.SetLevelProperty(Info(With(PlainDocument(), "clear_condition", "LA:4-BA.C3:20-BG:6")));
    const std::vector<LevelGoal> expected{
        {BoardIngredient::SpringJail, 4}, {BoardIngredient::GreenChip, 20}, {BoardIngredient::Box, 6}};
    EXPECT_EQ(hud.made, expected);
    // A single entry means one load reports the move count once. The 20 comes from PlainDocument,
    // since this test replaces just the goals.
    EXPECT_EQ(hud.moves, std::vector<int32_t>{20});

    // A display reads the live count through the goal it was given.
    ASSERT_EQ(hud.displays.size(), 3u);
    EXPECT_TRUE(level.DecreaseClearCondition(BoardIngredient::GreenChip));
    EXPECT_EQ(hud.displays[1]->conditionCount, 19);
}

TEST_F(LevelPropertyTest, ClearDatasEmptiesTheLevelSoTheNextOneStartsClean) {
    nlohmann::json first = With(PlainDocument(5), "system_data", "B=0.8:RRR^R=2.1:1:2");
    first["mission_data"] = "C=0.3:0:1";
    level.SetLevelProperty(Info(first));
    level.ClearDatas();
    // The total is one, so loading a level into a new object does not itself ask the HUD to
    // destroy displays; ClearDatas does.
    EXPECT_EQ(hud.destroyed, 1);
    EXPECT_TRUE(hud.displays.empty());
    EXPECT_TRUE(level.listClearCondition.empty());
    EXPECT_TRUE(level.ClearConditionOrder().empty());
    EXPECT_TRUE(level.listConveyorDatas.empty());
    EXPECT_TRUE(level.listRotationDatas.empty());
    EXPECT_TRUE(level.listMovementDatas.empty());
    EXPECT_TRUE(level.listBiscuitDatas.empty());

    // The same object reads the next level as a new one would.
    const PacketGameInfo second = Info(With(PlainDocument(), "clear_condition", "YA:5"));
    level.SetLevelProperty(second);
    // Serves as the reference without a past: a goal or an order entry left over from the first
    // level would make the two differ.
    LevelProperty fresh;
    fresh.SetLevelProperty(second);
    EXPECT_EQ(level.listClearCondition, fresh.listClearCondition);
    EXPECT_EQ(level.ClearConditionOrder(), fresh.ClearConditionOrder());
    EXPECT_TRUE(level.listConveyorDatas.empty());
}

TEST_F(LevelPropertyTest, MoveCountNeverGoesBelowZeroAndEveryChangeIsShown) {
    level.SetMoveCount(-3);
    EXPECT_EQ(level.MoveCount(), 0);
    level.DecreaseMove();
    EXPECT_EQ(level.MoveCount(), 0);
    // An increase grants five moves while a decrease takes one, so the count goes from 0 to 5 and
    // then to 4.
    level.IncreaseMove();
    EXPECT_EQ(level.MoveCount(), 5);
    level.DecreaseMove();
    EXPECT_EQ(level.MoveCount(), 4);
    // Four calls give four reports. The second 0 shows that the HUD is told even when the count
    // stays as it was.
    EXPECT_EQ(hud.moves, (std::vector<int32_t>{0, 0, 5, 4}));
}

TEST_F(LevelPropertyTest, ThePowerUpGaugeIsShownAgainstItsMaximum) {
    // The maximum has to come first: setting it shows nothing by itself, and the later value call
    // sends both numbers, giving the single entry 30 of 120.
    level.SetMaxValuePowerUpGauge(120);
    level.SetPowerUpGaugeValue(30);
    EXPECT_EQ(level.PowerUpGaugeValue(), 30);
    EXPECT_EQ(hud.gauge, (std::vector<std::pair<int32_t, int32_t>>{{30, 120}}));
}

TEST_F(LevelPropertyTest, AllGoalsAreCompleteAtZeroOrBelow) {
    EXPECT_TRUE(level.IsClearAllCondition());  // no goals at all
    level.SetClearCondition("BA.C1:3-YA:1");
    EXPECT_FALSE(level.IsClearAllCondition());
    // Five hits on a goal of 3 leave -2: unlike the move count, goals are not held at zero, so
    // completion has to accept negative counts. The grass goal, still at 1, keeps the level open.
    for (int i = 0; i < 5; ++i) level.DecreaseClearCondition(BoardIngredient::RedChip);
    EXPECT_EQ(level.FindClearCondition(BoardIngredient::RedChip)->conditionCount, -2);
    EXPECT_FALSE(level.IsClearAllCondition());
    level.DecreaseClearCondition(BoardIngredient::GrassTile);
    EXPECT_TRUE(level.IsClearAllCondition());
    // Items the level does not ask for count nothing.
    EXPECT_FALSE(level.DecreaseClearCondition(BoardIngredient::Box));
    // A refused decrease must not add an entry, because an extra goal would take part in
    // IsClearAllCondition.
    EXPECT_EQ(level.FindClearCondition(BoardIngredient::Box), nullptr);
}

TEST_F(LevelPropertyTest, AGoalNobodyCountsDownKeepsTheLevelOpen) {
    level.SetClearCondition("BC:3");
    ASSERT_NE(level.FindClearCondition(BoardIngredient::SpecialChip4), nullptr);
    EXPECT_FALSE(level.IsClearAllCondition());
}

TEST_F(LevelPropertyTest, ToyMiceAreGeneratedWithinBothLimits) {
    level.SetLevelProperty(
        Info(With(With(PlainDocument(), "clear_condition", "BF:2"), "drop_data", "20,20,20,20,20,0,1,5")));
    EXPECT_EQ(level.maxCountOfGeneratingToyMouse, 2);
    EXPECT_EQ(level.maxCountToyMouseOnBoard, 1);
    EXPECT_TRUE(level.CanIGenerateToyMouse());
    level.CountGeneratedToyMouse();
    EXPECT_FALSE(level.CanIGenerateToyMouse());  // one on the board is the most at once
    // Collecting lowers the number on the board but not the total, which frees room for one more
    // mouse. After the second round the total is 2 with none on the board, and the total alone now
    // blocks another.
    level.CountCollectedToyMouse();
    EXPECT_TRUE(level.CanIGenerateToyMouse());
    level.CountGeneratedToyMouse();
    level.CountCollectedToyMouse();
    EXPECT_EQ(level.totalGeneratedToyMouse, 2);
    EXPECT_EQ(level.generatedToyMouseOnBoard, 0);
    EXPECT_FALSE(level.CanIGenerateToyMouse());  // the level's two have been made
}

TEST(LevelPropertyLenientTest, TheGameReadsUnreadableNumbersAsZeroAndSkipsTheUnknown) {
    LevelProperty level;  // no HUD: nothing is shown, nothing fails
    level.SetClearCondition("ZZ:4-BA.C2:x");
    // An unknown code is kept as a goal of type None with its count, and an unreadable count keeps
    // its goal at 0.
    EXPECT_EQ(level.FindClearCondition(BoardIngredient::None)->conditionCount, 4);
    EXPECT_EQ(level.FindClearCondition(BoardIngredient::YellowChip)->conditionCount, 0);

    level.SetSystemData("R=a.3:0:2^B=0.8:RXR^Q=1");
    // The unreadable column becomes 0 while row 3 still gives y 5. The unknown Q section does not
    // disturb the sections before it.
    EXPECT_EQ(level.listRotationDatas, (std::vector<RotationData>{{0, 5, true, 2}}));
    // X moves nothing: the second tile repeats the first.
    ASSERT_EQ(level.listConveyorDatas.size(), 1u);
    EXPECT_EQ(level.listConveyorDatas[0][1].Cur(), (BoardPosition{1, 0}));
    EXPECT_EQ(level.listConveyorDatas[0][2].Cur(), (BoardPosition{1, 0}));

    level.SetMissionData("C=1.1:7:2");
    // A flag of 7 reads as false, so a nonzero number is not enough to set it.
    EXPECT_EQ(level.listBiscuitDatas, (std::vector<BiscuitData>{{1, 7, false, 2}}));
}

TEST(LevelPropertyLenientTest, ConveyorLettersStepTheBoardWay) {
    EXPECT_EQ(LevelProperty::GetOffsetXOfDirection('R'), 1);
    EXPECT_EQ(LevelProperty::GetOffsetXOfDirection('L'), -1);
    // Up is +1 because board y grows upwards, although the rows in the document count downwards.
    EXPECT_EQ(LevelProperty::GetOffsetYOfDirection('U'), 1);
    EXPECT_EQ(LevelProperty::GetOffsetYOfDirection('D'), -1);
    for (char c : {'r', 'X', '0', '\0'}) {
        EXPECT_EQ(LevelProperty::GetOffsetXOfDirection(c), 0);
        EXPECT_EQ(LevelProperty::GetOffsetYOfDirection(c), 0);
    }
    EXPECT_EQ(LevelProperty::GetOffsetYOfDirection('R'), 0);
}

TEST(LevelPropertyLenientTest, AbsurdNumbersAreHeldAtTheLimitsInsteadOfOverflowing) {
    LevelProperty level;
    level.SetSystemData("B=2147483647.2147483647:RRDD");
    ASSERT_EQ(level.listConveyorDatas.size(), 1u);
    // Each R would add one to a column already at the int32_t maximum, so x stays there instead of
    // wrapping to a negative value.
    for (const ConveyorData& tile : level.listConveyorDatas[0]) EXPECT_EQ(tile.curX, 2147483647);
    // Only x is at a limit here: y starts at 8 - 2147483647, and the two D steps bring it to
    // -2147483641, which still fits.
    EXPECT_EQ(level.listConveyorDatas[0].back().curY, 8 - 2147483647 - 2);
    level.SetMoveCount(2147483647);
    level.IncreaseMove();
    EXPECT_EQ(level.MoveCount(), 2147483647);
}

}  // namespace
}  // namespace Quorvane
