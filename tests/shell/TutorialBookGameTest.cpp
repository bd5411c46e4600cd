// The tutorial book of the whole game: a level's page comes at the player's first meeting with it
// and never again, across restarts, and a bot plays a new player's first level through the page
// and the guided move.
#include <gtest/gtest.h>

#include <string>

#include "GameFlowFixture.h"

namespace Quorvane::Testing {
namespace {

int PagesShown(const GameRunResult& run) {
    int pages = 0;
    for (const auto& popup : run.Events("popup")) pages += popup["name"] == "PopupTutorial" ? 1 : 0;
    return pages;
}

class TutorialBookGameTest : public GameFlowTest {};

TEST_F(TutorialBookGameTest, APageIsShownOncePerPlayerAndARestartRemembersIt) {
    UseLevel(1, "taught_level.json");
    const std::string toPage = std::string(kToLobby) + "press btnPlay\nscene Game\nstable\n";
    const GameRunResult first = Play(toPage);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(PagesShown(first), 1);
    EXPECT_NE(StoredRecord().find(R"("tutorials":["SwapBasics"])"), std::string::npos) << StoredRecord();

    // The game is left on the page; the next start's attempt has none and plays as usual.
    const GameRunResult again = Play(std::string(kToLobby) + kWinNextLevel);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(PagesShown(again), 0);
    EXPECT_EQ(again.Scenes().back(), "Lobby:CLEAR");
}

TEST_F(TutorialBookGameTest, ABotPlaysANewPlayersFirstLevelThroughThePageAndTheGuidedMove) {
    UseLevel(1, "taught_level.json");
    const GameRunResult run = Play(std::string(kToLobby) + kWinNextLevel);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PagesShown(run), 1);
    EXPECT_EQ(run.Scenes().back(), "Lobby:CLEAR");
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
}

}  // namespace
}  // namespace Quorvane::Testing
