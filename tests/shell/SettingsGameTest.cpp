// The settings and the pause as a player meets them in the whole game: settings changed in the
// popup are stored and found again by the next run, a new language shows at once, a paused
// level stands still and carries on as if never paused, and leaving from the pause asks first.
#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "GameFlowFixture.h"

namespace Quorvane::Testing {
namespace {

using nlohmann::json;

class SettingsGameTest : public GameFlowTest {};

const char* kToLevel = "scene Lobby\npress btnPlay\nscene Game\nstable\n";

// A swap of two neighbours that lines up three of a kind, from a state record's cells.
std::optional<std::string> FindMatchingSwap(const json& state) {
    std::map<std::pair<int, int>, std::string> kinds;
    for (const json& cell : state["cells"])
        if (cell["base"].is_object()) kinds[{cell["x"].get<int>(), cell["y"].get<int>()}] = cell["base"]["type"];
    const auto kindAt = [&kinds](const std::map<std::pair<int, int>, std::string>& board, int x, int y) {
        const auto it = board.find({x, y});
        return it == board.end() ? std::string() : it->second;
    };
    const auto linesUp = [&kindAt](const std::map<std::pair<int, int>, std::string>& board, int x, int y) {
        const std::string kind = kindAt(board, x, y);
        if (kind.empty()) return false;
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
            int run = 1;
            for (int s = 1; kindAt(board, x + s * dx, y + s * dy) == kind; ++s) ++run;
            for (int s = 1; kindAt(board, x - s * dx, y - s * dy) == kind; ++s) ++run;
            if (run >= 3) return true;
        }
        return false;
    };
    for (const auto& [at, kind] : kinds)
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
            const std::pair<int, int> other{at.first + dx, at.second + dy};
            if (!kinds.contains(other)) continue;
            auto swapped = kinds;
            std::swap(swapped[at], swapped[other]);
            if (linesUp(swapped, at.first, at.second) || linesUp(swapped, other.first, other.second))
                return "swap " + std::to_string(at.first) + " " + std::to_string(at.second) + " " +
                       std::to_string(other.first) + " " + std::to_string(other.second) + "\n";
        }
    return std::nullopt;
}

TEST_F(SettingsGameTest, SettingsChangedInThePopupAreStoredAndTheNextRunStartsWithThem) {
    const auto before = Play(std::string(kToLobby) + "dump\n");
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_EQ(before.LastState()["settings"],
              (json{{"music", 1.0}, {"sound", 1.0}, {"musicMuted", false}, {"soundMuted", false}, {"language", "en"},
                    {"reducedMotion", false}, {"hint", true}}));

    // Pressing a slider's track at its centre sets it to one half.
    const auto changed = Play(std::string(kToLobby) +
                              "press btnSettings\nwait 0.5\npress MusicSlider\npress btnSound\npress btnMotion\n"
                              "press btnHint\npress btnLanguage\ndump\npress btnClose\nwait 0.5\n");
    ASSERT_EQ(changed.status, 0) << changed.err;
    EXPECT_TRUE(changed.errors.empty()) << changed.errors.front();
    const json expected{{"music", 0.5},  {"sound", 1.0},          {"musicMuted", false}, {"soundMuted", true},
                        {"language", "ko"}, {"reducedMotion", true}, {"hint", false}};
    EXPECT_EQ(changed.LastState()["settings"], expected);
    // The lobby's texts changed language while it was shown.
    EXPECT_EQ(changed.LastState()["lobby"]["play"]["caption"], "레벨 ");

    const auto restarted = Play(std::string(kToLobby) + "dump\n");
    ASSERT_EQ(restarted.status, 0) << restarted.err;
    EXPECT_EQ(restarted.LastState()["settings"], expected);
    EXPECT_EQ(restarted.LastState()["lobby"]["play"]["caption"], "레벨 ");
}

TEST_F(SettingsGameTest, APausedLevelStandsStillAndResumesAsIfItHadNeverBeenPaused) {
    const auto look = Play(std::string(kToLevel) + "dump\n");
    ASSERT_EQ(look.status, 0) << look.err;
    const std::optional<std::string> swap = FindMatchingSwap(look.LastState());
    ASSERT_TRUE(swap) << "no matching swap on the test level";

    // Paused a few frames into the cascade the swap sets off.
    const std::string start = std::string(kToLevel) + *swap + "frames 8\n";
    const auto paused = Play(start + "press btnOption\nwait 0.5\ndump\nframes 120\ndump\npress btnResume\nstable\ndump\n");
    ASSERT_EQ(paused.status, 0) << paused.err;
    const auto states = paused.Events("state");
    ASSERT_EQ(states.size(), 4u);  // the three dumps and the run's last record
    const json& atPause = states[0];
    const json& later = states[1];
    EXPECT_EQ(atPause["cells"], later["cells"]);
    EXPECT_EQ(atPause["moves"], later["moves"]);
    EXPECT_FALSE(atPause["stable"].get<bool>()) << "paused while the board was moving";
    EXPECT_EQ(paused.Events("popup").back()["name"], "PopupPause");

    const auto never = Play(start + "frames 2\nstable\ndump\n");
    ASSERT_EQ(never.status, 0) << never.err;
    const json& resumed = states[2];
    EXPECT_EQ(resumed["cells"], never.LastState()["cells"]);
    EXPECT_EQ(resumed["moves"], 19);
    EXPECT_EQ(resumed["moves"], never.LastState()["moves"]);
    EXPECT_EQ(resumed["goals"], never.LastState()["goals"]);
    // The same turn, the paused span later.
    const auto turnFrame = [](const GameRunResult& r) { return r.Events("turn").front()["frame"].get<int>(); };
    const auto pauseFrame = paused.Events("popup").back()["frame"].get<int>();
    EXPECT_EQ(turnFrame(never), pauseFrame + 1);
}

TEST_F(SettingsGameTest, ExitFromThePauseAsksFirstCancelStaysAndConfirmLeavesWithOut) {
    const auto run = Play(std::string(kToLevel) +
                          "press btnOption\nwait 0.5\npress btnExit\nwait 0.2\ndump\npress btnCancel\nwait 0.2\n"
                          "press btnResume\nwait 0.5\n"  // the cancel went back to the pause menu
                          "press btnOption\nwait 0.5\npress btnExit\npress btnConfirm\nscene Lobby\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    EXPECT_EQ(run.Events("state").front()["scene"], "Game") << "asking leaves nothing yet";
    const std::vector<std::string> scenes = run.Scenes();
    EXPECT_EQ(scenes.back(), "Lobby:OUT");
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Lobby:OUT"), 1);
}

}  // namespace
}  // namespace Quorvane::Testing
