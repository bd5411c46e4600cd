// The lobby played with the keys alone: Tab moves the focus between its buttons, Return presses
// the focused one as a tap does; the window losing the keyboard stops a running level.
#include "GameFlowFixture.h"

namespace Quorvane::Testing {
namespace {

constexpr const char* kBuilder =
    R"({"uid":"LocalUser","gid":2,"maxGid":45,"carid":1,"carstep":1,"charid":1,"coin":200,"name":"LocalUser"})";

TEST_F(GameFlowTest, TheLobbysBuildAndPlayArePressedWithKeysOnly) {
    StoreRecord(kBuilder);
    const auto run = Play(std::string(kToLobby) +
                          "dump\nkey Tab\ndump\nkey Tab\ndump\nkey Tab\ndump\nkey Return\nwait 1.2\ndump\n"
                          "key Tab\nkey Tab\ndump\nkey Space\nscene Game\n");
    const auto states = run.Events("state");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(states.size(), 6u);
    EXPECT_TRUE(states[0]["focus"].is_null());  // no ring before a key
    EXPECT_EQ(states[1]["focus"], "btnSettings");  // the gear, top right, is drawn first
    EXPECT_EQ(states[2]["focus"], "btnPlay");
    EXPECT_EQ(states[3]["focus"], "btnBuild");
    EXPECT_EQ(states[4]["lobby"]["coins"], 110);  // one build step bought
    EXPECT_EQ(states[4]["lobby"]["carSteps"], 1);
    EXPECT_EQ(states[5]["focus"], "btnPlay");  // round past the gear
    EXPECT_EQ(run.Scenes().back(), "Game:START");
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
}

TEST_F(GameFlowTest, LosingTheWindowStopsARunningLevel) {
    // The level pauses (or, without a pause, is left) as the HUD's option button does it.
    const auto run = Play(std::string(kToLobby) + "press btnPlay\nscene Game\nstable\ndump\nblur\nwait 0.5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto states = run.Events("state");
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[0]["running"], true);
    const bool left = run.Scenes().back() == "Lobby:OUT";
    bool paused = false;
    for (const auto& popup : run.Events("popup")) paused = paused || popup["name"] == "PopupPause";
    EXPECT_TRUE(left || paused);
}

}  // namespace
}  // namespace Quorvane::Testing
