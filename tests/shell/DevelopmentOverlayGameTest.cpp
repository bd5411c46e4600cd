// A development run of the whole game: the overlay is there from the first scene on and stays
// over every scene the player passes (lobby, level, lobby again), its status line showing the
// configuration's development version. An ordinary run has none.
#include <filesystem>
#include <fstream>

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
                                     "wait 0.5\n"
                                     "press btnExit\n"
                                     "press btnConfirm\n"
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
        EXPECT_NE(status.find("\naos," + GameConfig::DEV_VERSION + ",userID:LocalUser"), std::string::npos) << status;
    }
    // The run's log file, beside the data home, opens with the run itself.
    const std::filesystem::path logs = dataHome.parent_path() / "Log";
    ASSERT_TRUE(std::filesystem::is_directory(logs));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(logs)) {
        ++files;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("development run, version " + GameConfig::DEV_VERSION), std::string::npos) << text;
    }
    EXPECT_EQ(files, 1);

    const auto plain = Play(std::string(kToLobby) + "dump\n");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(plain.LastState().contains("overlay"));
}

}  // namespace
}  // namespace Quorvane::Testing
