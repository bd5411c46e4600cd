// A development run of the whole game: the overlay is there from the first scene on and stays
// over every scene the player passes (lobby, level, lobby again), its status line showing the
// configuration's development version. An ordinary run has none.
#include "GameFlowFixture.h"
#include "content/GameConfig.h"

namespace Quorvane::Testing {
namespace {

TEST_F(GameFlowTest, ADevelopmentRunKeepsTheOverlayOverEverySceneOfTheWholeGame) {
    const auto run = PlayProcess(std::string(kToLobby) +
                                     "dump\n"
                                     "press btnPlay\n"
                                     "scene Game\n"
                                     "stable\n"
                                     "dump\n"
                                     "press BtnOption\n"
                                     "scene Lobby\n"
                                     "dump\n",
                                 "--dev");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<nlohmann::json> states = run.Events("state");
    ASSERT_EQ(states.size(), 4u);  // three dumps and the end
    const std::vector<std::string> scenes{"Lobby", "Game", "Lobby", "Lobby"};
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE("state " + std::to_string(i));
        EXPECT_EQ(states[i]["scene"], scenes[i]);
        const nlohmann::json& overlay = states[i]["overlay"];
        ASSERT_TRUE(overlay.is_object()) << states[i].dump();
        EXPECT_EQ(overlay["shown"], true);
        EXPECT_EQ(overlay["open"], true);
        // The status line starts with its empty first field; its version is the configuration's.
        const std::string status = overlay["status"];
        EXPECT_EQ(status.rfind(",,fps:", 0), 0u) << status;
        EXPECT_NE(status.find("\naos," + GameConfig::DEV_VERSION + ",userID:"), std::string::npos) << status;
    }

    const auto plain = Play(std::string(kToLobby) + "dump\n");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(plain.LastState().contains("overlay"));
}

}  // namespace
}  // namespace Quorvane::Testing
