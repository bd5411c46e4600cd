// A level played with the keys alone, through the script's `key` command and the same input path
// as a window's keyboard: the board cursor, the pick, the swap, and Escape dropping a pick.
#include <gtest/gtest.h>

#include <string>

#include "HeadlessRunFixture.h"
#include "app/headless/Script.h"

namespace Quorvane::App {
namespace {

using namespace HeadlessTesting;

TEST_F(HeadlessRunTest, ALevelIsClearedWithKeysOnly) {
    // The first key shows the cursor on (0, 0); two more take it to (2, 0), Up to the red chip on
    // (2, 1); Space picks it and Down swaps it into the row of reds.
    const Records trace = Play(Level(kThreeReds, "BA.C1:3", 5),
                               "stable\ndump\nkey Right\ndump\nkey Right\nkey Right\nkey Up\nkey Space\ndump\n"
                               "key Down\nstable\n");
    const Records states = Events(trace, "state");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_FALSE(states[0].contains("cursor"));  // pointer play never sees it
    EXPECT_EQ(states[1]["cursor"].dump(), R"({"x":0,"y":0,"picked":false})");
    EXPECT_EQ(states[2]["cursor"].dump(), R"({"x":2,"y":1,"picked":true})");
    EXPECT_EQ(Events(trace, "turn").size(), 1u);
    EXPECT_EQ(states[3]["goals"].dump(), R"({"RedChip":0})");
    EXPECT_EQ(trace.back()["outcome"], "cleared");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(HeadlessRunTest, EscapeDropsAPickAndTheLevelPlaysOn) {
    const Records trace = Play(Level(kThreeReds, "BA.C1:3", 5),
                               "stable\nkey Space\nkey Space\ndump\nkey Escape\ndump\nkey Down\nstable\n");
    const Records states = Events(trace, "state");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["cursor"].dump(), R"({"x":0,"y":0,"picked":true})");
    EXPECT_EQ(states[1]["cursor"].dump(), R"({"x":0,"y":0,"picked":false})");
    // With nothing picked, Down only moves the cursor (to no cell below): no swap, no move spent.
    EXPECT_TRUE(Events(trace, "turn").empty());
    EXPECT_EQ(Sound(trace, "pt_sfx_ingame_block_move"), nullptr);
    EXPECT_EQ(states[2]["running"], true);
    EXPECT_EQ(trace.back()["outcome"], "running");
}

TEST_F(HeadlessRunTest, ReturnOnAPickedFireworkFiresItAsASecondTapDoes) {
    // The firework 'H' on (1, 1); the keys' play against the pointer's two taps.
    const std::vector<std::string> board{"rgbcy", "gbcyr", "bHyrg", "cyTgb"};
    const Records tapped = Play(Level(board, "BA.C1:30", 2), "stable\ntap 1 1\ntap 1 1\nstable\ndump\n");
    const Records keyed =
        Play(Level(board, "BA.C1:30", 2), "stable\nkey Up\nkey Up\nkey Right\nkey Space\nkey Return\nstable\ndump\n");
    ASSERT_EQ(Events(keyed, "turn").size(), 1u);
    EXPECT_EQ(Events(keyed, "turn")[0]["moves"], 1);
    EXPECT_EQ(Sound(keyed, "pt_sfx_ingame_block_move"), nullptr);  // fired, not swapped
    const Records keyedStates = Events(keyed, "state");
    const Records tappedStates = Events(tapped, "state");
    ASSERT_FALSE(keyedStates.empty());
    ASSERT_FALSE(tappedStates.empty());
    EXPECT_EQ(keyedStates[0]["cells"], tappedStates[0]["cells"]);
    EXPECT_EQ(keyedStates[0]["cursor"].dump(), R"({"x":1,"y":1,"picked":false})");
}

TEST_F(HeadlessRunTest, EscapeClosesAPopupAsItsCloseButtonDoes) {
    const std::string toOffer = "stable\nswap 2 1 2 0\nstable\n";
    const Records pressed = Play(Level(kThreeReds, "BA.C1:30", 1), toOffer + "press BtnClose\nwait 2\n");
    const Records escaped = Play(Level(kThreeReds, "BA.C1:30", 1), toOffer + "key Escape\nwait 2\n");
    ASSERT_EQ(Events(escaped, "popup").size(), Events(pressed, "popup").size());
    EXPECT_EQ(Events(escaped, "popup").back()["name"], "PopupGameFail");
    EXPECT_EQ(escaped.back()["outcome"], pressed.back()["outcome"]);
    EXPECT_EQ(escaped.back()["outcome"], "failed");
}

TEST(KeyCommand, NamesAKeyAsSdlSpellsIt) {
    const ScriptParseResult good = ParseScript("key Left\nkey F11\nblur\n");
    ASSERT_TRUE(good.script) << good.error->ToString();
    EXPECT_EQ(good.script->commands[0].kind, ScriptCommand::Kind::Key);
    EXPECT_EQ(good.script->commands[0].key, Key::Left);
    EXPECT_EQ(good.script->commands[1].key, Key::F11);
    EXPECT_EQ(good.script->commands[2].kind, ScriptCommand::Kind::Blur);

    const ScriptParseResult bad = ParseScript("stable\nkey left\n");
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->line, 2);
    EXPECT_NE(bad.error->message.find("'left' is not a key"), std::string::npos) << bad.error->message;
}

}  // namespace
}  // namespace Quorvane::App
