#pragma once
// Whole games played headless in this process, as `match3 --headless --script - --trace -`
// plays them, on a content folder of small levels (tests/shell/data) and a data home of the test's
// own. Runs with the same data home are restarts of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/headless/HeadlessBackend.h"
#include "platform/KeyValueStore.h"

namespace Quorvane::Testing {

struct GameRunResult {
    int status = 0;
    std::vector<nlohmann::json> records;
    std::string err;
    std::vector<std::string> errors;  // logged errors

    // Records of one event, in order.
    std::vector<nlohmann::json> Events(const std::string& event) const;
    // The last state record.
    nlohmann::json LastState() const;
    std::vector<std::string> Scenes() const;  // "Lobby:VISIT", "Game:START", "Splash", ...
    bool Played(const std::string& sound) const;
};

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plays the script from a fresh process state (a restart of the game).
    GameRunResult Play(const std::string& script, uint64_t seed = 7);
    // The same with `store` as the game's store instead of the one in the data home.
    GameRunResult PlayOn(std::unique_ptr<KeyValueStore> store, const std::string& script, uint64_t seed = 7);
    // The same on this backend (a screen of another size, a look at every frame).
    GameRunResult PlayOnBackend(std::unique_ptr<HeadlessBackend> backend, const std::string& script, uint64_t seed = 7);
    // The same in a match3 process of its own, with further command-line `options`; `status` is
    // the exit status, or 128 + the signal that ended it.
    GameRunResult PlayProcess(const std::string& script, const std::string& options = "");
    // Puts `file` of tests/shell/data in as level `gid`.
    void UseLevel(int gid, const std::string& file);
    // The stored player record, as the store holds it now (empty when there is none).
    std::string StoredRecord(const std::string& key = "LocalUser");
    void StoreRecord(const std::string& text, const std::string& key = "LocalUser");
    // Forgets every stored value, as a new install would.
    void ResetDataHome();

    std::filesystem::path dataHome;
    std::filesystem::path content;
};

// From a fresh start to the lobby.
inline const char* kToLobby = "scene Lobby\n";
// Lobby -> level -> the bot wins it -> the clear popup's button -> the lobby, counter settled.
inline const char* kWinNextLevel = "press btnPlay\nscene Game\nbot greedy\npress btnClaim\nscene Lobby\nwait 1.5\n";

}  // namespace Quorvane::Testing
