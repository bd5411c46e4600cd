/*
 * Compares the JSON records of a headless run with exact values, often as dumped text so that the
 * order of keys counts too. A LevelStateView carries pointers to the level and board along with
 * plain counters, and StateRecord turns it into one record of counters, goals, cells and holes.
 * The fixture loads a board from a drawn picture and fills such a view. The last test needs no
 * board, since its records are built from single values.
 */
#include <gtest/gtest.h>

#include "../../board/BoardFixture.h"
#include "app/headless/StateDump.h"
#include "board/BoardHandler.h"

namespace Quorvane::App {
namespace {

using BoardTesting::Picture;

class StateDumpTest : public BoardTesting::BoardTest {
protected:
    Trace::Record State(int32_t columns) {
        LevelStateView view;
        view.level = &level;
        view.board = &handler();
        // The running, stable, timeScale and combo fields keep their defaults here, as the callers
        // read only cells and holes.
        view.columns = columns;
        return StateRecord(view);
    }
    // The result points into the given record, so that record must outlive it. A hole has no entry
    // among the cells and gives null.
    static const Trace::Record* CellOf(const Trace::Record& state, int x, int y) {
        for (const auto& cell : state["cells"])
            if (cell["x"] == x && cell["y"] == y) return &cell;
        return nullptr;
    }
};

// Bottom row: grass (level 2) under a red chip, a yellow chip in a level-2 jail, a yellow chip.
// Row above: a red chip, a hole, a level-3 box. Everything higher is holes.
const std::map<char, std::string> kObstacles{
    {'J', "TA:YA.L2:BA.C1"}, {'L', "TA:BA.C2:LA.L2"}, {'K', "TA:BG.L3"}};

TEST_F(StateDumpTest, AStateRecordShowsEachSlotWithLevelsOnlyForObstacles) {
    // The last picture row is y = 0, so K lands at (2, 1), and J, L and y at x = 0, 1 and 2 below
    // it.
    Load(Picture({"r.K", "JLy"}, kObstacles));
    const Trace::Record state = State(BoardColumns(handler()));

    // Three columns by two rows make six places, less the hole at (1, 1).
    ASSERT_EQ(state["cells"].size(), 5u);
    const Trace::Record* grass = CellOf(state, 0, 0);
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(
        grass->dump(),
        R"({"x":0,"y":0,"base":{"type":"RedChip"},"layered":null,"carpet":{"type":"GrassTile","level":2}})");
    const Trace::Record* jail = CellOf(state, 1, 0);
    ASSERT_NE(jail, nullptr);
    EXPECT_EQ((*jail)["base"].dump(), R"({"type":"YellowChip"})");
    EXPECT_EQ((*jail)["layered"].dump(), R"({"type":"SpringJail","level":2})");
    const Trace::Record* box = CellOf(state, 2, 1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((*box)["base"].dump(), R"({"type":"Box","level":3})");
    EXPECT_TRUE((*box)["carpet"].is_null());
}

TEST_F(StateDumpTest, CellsAndHolesComeInBoardOrderWithinTheLevelsColumns) {
    Load(Picture({"r.K", "JLy"}, kObstacles));
    EXPECT_EQ(BoardColumns(handler()), 3);

    const Trace::Record state = State(3);
    std::vector<std::pair<int, int>> cells;
    for (const auto& cell : state["cells"]) cells.emplace_back(cell["x"], cell["y"]);
    // Cells run column by column, and upwards within a column.
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}}));
    // Nine rows a column: 7 + 8 + 7 positions without a cell, the first ones in order.
    ASSERT_EQ(state["holes"].size(), 22u);
    EXPECT_EQ(state["holes"][0].dump(), R"({"x":0,"y":2})");
    // Column 0 has cells at y = 0 and 1, so its holes at y = 2 to 8 take indexes 0 to 6, and index
    // 7 opens column 1.
    EXPECT_EQ(state["holes"][7].dump(), R"({"x":1,"y":1})");

    // Holes are looked for only within the columns the caller names.
    EXPECT_EQ(State(2)["holes"].size(), 15u);
}

TEST_F(StateDumpTest, GoalsKeepTheDocumentsOrderAndNeverShowLessThanNothing) {
    Load(Picture({"rry"}), "20,20,20,20,20,20,0,0", "BG:3-BA.C1:2");
    // Three red chips are taken off a goal of two, so plain subtraction would show -1.
    for (int i = 0; i < 3; ++i) level.DecreaseClearCondition(BoardIngredient::RedChip);

    EXPECT_EQ(GoalsRecord(level).dump(), R"({"Box":3,"RedChip":0})");
}

TEST_F(StateDumpTest, TheLevelsCountersAndFlagsAreCopiedAsTheyAre) {
    Load(Picture({"rry"}));
    level.SetMoveCount(7);
    LevelStateView view;
    view.level = &level;
    view.running = true;
    view.stable = false;
    view.timeScale = 1.08f * 1.08f;
    view.combo = 4;

    // The board pointer was not set on this view, so the record is made from the level and the
    // view's own values.
    const Trace::Record state = StateRecord(view);
    EXPECT_EQ(state["moves"], 7);
    EXPECT_EQ(state["running"], true);
    EXPECT_EQ(state["stable"], false);
    // The product is about 1.1664 as a float. Equality with the double 1.166 holds only if the
    // record rounds it and drops the float's extra digits.
    EXPECT_EQ(state["timeScale"], 1.166);  // three decimals
    EXPECT_EQ(state["combo"], 4);
    // Without a board there is nothing to list, but the fields are there.
    EXPECT_TRUE(state["cells"].is_array() && state["cells"].empty());
    EXPECT_TRUE(state["holes"].is_array() && state["holes"].empty());
    std::vector<std::string> keys;
    for (auto it = state.begin(); it != state.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"moves", "running", "stable", "timeScale", "combo", "goals",
                                              "cells", "holes"}));
}

TEST(TraceRecordTest, EventRecordsNameSoundKindsAndOutcomesAsTheTraceFormatSays) {
    const std::pair<SoundEvent::E_Kind, const char*> kinds[] = {
        {SoundEvent::E_Kind::EFFECT, "effect"},      {SoundEvent::E_Kind::MUSIC, "music"},
        {SoundEvent::E_Kind::LOOP, "loop"},          {SoundEvent::E_Kind::STOP_MUSIC, "stopMusic"},
        {SoundEvent::E_Kind::STOP_LOOP, "stopLoop"},
    };
    // The whole text is compared, so the kind has to come before the name.
    for (const auto& [kind, name] : kinds) {
        EXPECT_EQ(SoundRecord(SoundEvent{kind, "pt_x"}).dump(),
                  std::string(R"({"kind":")") + name + R"(","name":"pt_x"})");
    }
    EXPECT_EQ(PopupRecord("PopupGameClear").dump(), R"({"name":"PopupGameClear"})");
    EXPECT_EQ(TurnRecord(11).dump(), R"({"moves":11})");
    EXPECT_EQ(ResultRecord(RunOutcome::Cleared).dump(), R"({"outcome":"cleared"})");
    EXPECT_EQ(ResultRecord(RunOutcome::OutOfMoves).dump(), R"({"outcome":"outOfMoves"})");
    EXPECT_EQ(ResultRecord(RunOutcome::Failed).dump(), R"({"outcome":"failed"})");
    EXPECT_EQ(ResultRecord(RunOutcome::Running).dump(), R"({"outcome":"running"})");
}

}  // namespace
}  // namespace Quorvane::App
