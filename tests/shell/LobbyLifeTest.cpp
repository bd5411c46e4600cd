// The lobby's life is look only: a lobby left to breathe, blink and sparkle for a while stores
// what a lobby looked at for a moment stores, and plays the same game's sounds.
#include <gtest/gtest.h>

#include "GameFlowFixture.h"

namespace Quorvane::Testing {
namespace {

using LobbyLifeTest = GameFlowTest;

TEST_F(LobbyLifeTest, SecondsOfLobbyLifeStoreNothingAndLeaveTheRecordAsItWas) {
    const auto glance = Play(std::string(kToLobby) + "dump\n");
    ASSERT_EQ(glance.status, 0) << glance.err;
    const std::string stored = StoredRecord();
    // Long enough for several blinks and glints.
    const auto lived = Play(std::string(kToLobby) + "wait 8\ndump\n");
    ASSERT_EQ(lived.status, 0) << lived.err;
    EXPECT_EQ(StoredRecord(), stored);
    EXPECT_EQ(lived.LastState()["lobby"], glance.LastState()["lobby"]);
    EXPECT_EQ(lived.Events("sound"), glance.Events("sound"));
    EXPECT_TRUE(lived.errors.empty()) << lived.errors.front();
}

}  // namespace
}  // namespace Quorvane::Testing
