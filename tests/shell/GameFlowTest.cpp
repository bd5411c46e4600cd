// The whole game as a player meets it: start-up into the lobby, a level won or lost, the coins
// paid and spent on the car, and the record found again after a restart or a kill.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "GameFlowFixture.h"
#include "shell/DataManager.h"
#include "LoopbackServer.h"

namespace Quorvane::Testing {
namespace {

using nlohmann::json;

// Stored records are compared with this as text, so the order of the keys matters as well as their
// values.
constexpr const char* kNewRecord =
    R"({"uid":"LocalUser","gid":1,"maxGid":45,"carid":1,"carstep":1,"charid":1,"coin":30,"name":"LocalUser"})";

std::string Record(int gid, int coin, int carstep) {
    // ordered_json keeps the keys in the order of kNewRecord. A plain json object would sort them,
    // and the text would no longer equal the stored record.
    nlohmann::ordered_json r = nlohmann::ordered_json::parse(kNewRecord);
    r["gid"] = gid;
    r["coin"] = coin;
    r["carstep"] = carstep;
    return r.dump();
}

// Names of the sounds of `kind` played at or after `frame`.
std::vector<std::string> SoundsFrom(const GameRunResult& run, const std::string& kind, int frame) {
    std::vector<std::string> names;
    // Starting at a frame leaves out what was played before a scene change, such as the lobby
    // music of the first visit when the return to the lobby is being checked.
    for (const auto& r : run.Events("sound"))
        if (r["kind"] == kind && r["frame"].get<int>() >= frame) names.push_back(r["name"]);
    return names;
}

// Gives the frame of the first matching scene record, or -1 when there is none. Scenes with a null
// state are passed over, so "Splash" cannot be found this way.
int FrameOfScene(const GameRunResult& run, const std::string& sceneAndState) {
    for (const auto& r : run.Events("scene"))
        if (r["state"].is_string() && r["name"].get<std::string>() + ":" + r["state"].get<std::string>() == sceneAndState)
            return r["frame"];
    return -1;
}

TEST_F(GameFlowTest, FreshStartStoresANewRecordAndInvitesThePlayerToLevelOne) {
    const auto run = Play(kToLobby);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    const std::vector<std::string> scenes{"Container", "Splash", "Loader", "Lobby:VISIT"};
    EXPECT_EQ(run.Scenes(), scenes);
    // The record is read back after the run has ended, so it shows what was stored and not just
    // what the lobby displayed.
    EXPECT_EQ(StoredRecord(), kNewRecord);

    const json lobby = run.LastState()["lobby"];
    EXPECT_EQ(lobby["coins"], 30);
    EXPECT_EQ(lobby["play"], (json{{"shown", true}, {"label", "1"}, {"caption", "Level "}}));
    EXPECT_EQ(lobby["build"]["shown"], false);
    EXPECT_EQ(lobby["guidePlay"]["shown"], true);
    EXPECT_EQ(lobby["guidePlay"]["texts"][0], "Play the Level to Earn Coins");
    // The stored carstep is the next step to build and starts at 1, so the number of steps
    // standing on the car is one less.
    EXPECT_EQ(lobby["carSteps"], 0);
    EXPECT_TRUE(run.Played("st_lobby_sfx_say"));
    EXPECT_TRUE(run.Played("st_lobby_bgm"));
}

TEST_F(GameFlowTest, WinningLevelOnePaysNinetyCoinsCountedUpOverASecondAndOpensLevelTwo) {
    const auto run = Play(std::string(kToLobby) +
                          "press btnPlay\nscene Game\nbot greedy\npress btnClaim\nscene Lobby\n"
                          "frames 30\ndump\nwait 1.5\n");  // the run ends with a state record
    ASSERT_EQ(run.status, 0) << run.err;
    const auto states = run.Events("state");
    // One state comes from the dump and one from the end of the run.
    ASSERT_EQ(states.size(), 2u);
    // The dump comes 30 frames after the lobby is back, about half of the one-second count from 30
    // to 120. Both bounds are strict, so a counter that jumps to the end or has not started fails.
    const int halfway = states[0]["lobby"]["coins"];
    EXPECT_GT(halfway, 30);
    EXPECT_LT(halfway, 120);

    const json lobby = states[1]["lobby"];
    EXPECT_EQ(lobby["coins"], 120);
    EXPECT_EQ(lobby["play"]["label"], "2");
    EXPECT_EQ(lobby["build"]["shown"], true);
    EXPECT_EQ(lobby["talk"]["texts"][1], "Nice!");
    EXPECT_EQ(states[1]["user"]["gid"], 2);
    EXPECT_EQ(StoredRecord(), Record(2, 120, 1));
    // From the return to the lobby on, its music must start exactly once: not missing, and not
    // started a second time.
    EXPECT_EQ(SoundsFrom(run, "music", FrameOfScene(run, "Lobby:CLEAR")), std::vector<std::string>{"st_lobby_bgm"});
}

TEST_F(GameFlowTest, BuildingSpendsNinetyCoinsAndShowsTheNextStepOfTheCar) {
    struct Case {
        int coin, carstep, presses;
        int coinAfter, carstepAfter;
        bool buildShownAfter;
    };
    const Case cases[] = {
        {89, 1, 0, 89, 1, false},     // one coin short: no build button
        {90, 1, 1, 0, 2, false},      // exactly enough for one step
        {200, 1, 1, 110, 2, true},    // enough for a second
        {900, 1, 10, 0, 11, false},   // all ten steps: the car is finished
        {1000, 10, 1, 910, 11, false},  // the last step; nothing is left to build
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("coin " + std::to_string(c.coin) + " carstep " + std::to_string(c.carstep));
        StoreRecord(Record(3, c.coin, c.carstep));
        std::string script = kToLobby;
        for (int i = 0; i < c.presses; ++i) script += "press btnBuild\nwait 1.2\n";
        const auto run = Play(script);
        ASSERT_EQ(run.status, 0) << run.err;
        const json lobby = run.LastState()["lobby"];
        EXPECT_EQ(lobby["coins"], c.coinAfter);
        EXPECT_EQ(lobby["carSteps"], c.carstepAfter - 1);
        EXPECT_EQ(lobby["build"]["shown"], c.buildShownAfter);
        EXPECT_EQ(StoredRecord(), Record(3, c.coinAfter, c.carstepAfter));
        EXPECT_EQ(run.Played("st_lobby_add_funiture"), c.presses > 0);
    }
}

// What the girl says after a build only changes the look: the next level's board is the same with
// or without a build before Play.
TEST_F(GameFlowTest, ABuildBeforePlayLeavesTheNextBoardAsItWas) {
    const std::string toBoard = "press btnPlay\nscene Game\nstable\ndump\n";
    StoreRecord(Record(2, 200, 1));
    const auto plain = Play(std::string(kToLobby) + toBoard, 5);
    StoreRecord(Record(2, 200, 1));
    const auto built = Play(std::string(kToLobby) + "press btnBuild\nwait 1.2\n" + toBoard, 5);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(built.status, 0) << built.err;
    ASSERT_FALSE(plain.LastState()["cells"].empty());
    EXPECT_EQ(built.LastState()["cells"], plain.LastState()["cells"]);
}

// Play pressed while the girl still talks and smiles after a build or a win: the switch ends the
// lobby's timers, and the lobby comes back as those timers would have left it, with nothing logged.
TEST_F(GameFlowTest, PlayPressedWhileTheGirlTalksLeavesNothingStuckForTheReturn) {
    struct Case {
        const char* after;
        std::string record;
        std::string script;
    };
    const Case cases[] = {
        {"a build", Record(2, 200, 1), "press btnBuild\nwait 0.3\n"},
        {"a win", Record(1, 30, 1), std::string(kWinNextLevel).substr(0, std::string(kWinNextLevel).rfind("wait"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        StoreRecord(c.record);
        const auto run = Play(std::string(kToLobby) + c.script +
                              "press btnPlay\nscene Game\nstable\npress btnOption\nwait 0.5\npress btnExit\npress btnConfirm\nscene Lobby\nwait 0.5\ndump\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const json lobby = run.LastState()["lobby"];
        EXPECT_EQ(lobby["talk"]["shown"], false);
        EXPECT_EQ(lobby["girl"], "normal");
        EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    }
}

// A store that keeps its values in the test's map and, once shut, refuses every change: a full
// disk as the game meets it.
class ShutStore final : public KeyValueStore {
public:
    // The map belongs to the test and must outlive the store. The test can still read it after the
    // run has destroyed the store.
    explicit ShutStore(std::map<std::string, StoredValue, std::less<>>& values) : values_(values) {}
    bool shut = false;
    // The check of shut comes first, so a shut store erases nothing. The result is also false when
    // the key was not there.
    bool DeleteKey(std::string_view key) override { return !shut && values_.erase(std::string(key)) > 0; }
    bool DeleteAll() override {
        if (shut) return false;
        values_.clear();
        return true;
    }

protected:
    std::optional<StoredValue> Read(std::string_view key) override {
        // Reading works even when the store is shut. The map's std::less<> lets it look up a
        // string_view without building a string.
        const auto it = values_.find(key);
        return it == values_.end() ? std::nullopt : std::optional<StoredValue>(it->second);
    }
    bool Write(std::string_view key, const StoredValue& value) override {
        if (shut) return false;
        values_.insert_or_assign(std::string(key), value);
        return true;
    }

private:
    std::map<std::string, StoredValue, std::less<>>& values_;
};

TEST_F(GameFlowTest, ARecordTheStoreRefusesIsSaidToBeUnsavedAndTheGameGoesOn) {
    std::map<std::string, StoredValue, std::less<>> values;
    auto store = std::make_unique<ShutStore>(values);
    // The record has to go in before the store is shut, as the shut store would refuse it too.
    ASSERT_TRUE(store->SetString("LocalUser", Record(3, 200, 1)));
    store->shut = true;
    // The store is moved into the run, so from here on the test looks at the map and no longer at
    // the store.
    const auto run = PlayOn(std::move(store), std::string(kToLobby) + "press btnBuild\nwait 1.2\n");
    ASSERT_EQ(run.status, 0) << run.err;

    // The step is built for this run and the player is told it could not be kept.
    const json lobby = run.LastState()["lobby"];
    // The 90 coins are taken from 200 in memory although the save failed, so the game shows 110
    // while the map still holds 200.
    EXPECT_EQ(lobby["coins"], 110);
    EXPECT_EQ(lobby["carSteps"], 1);
    std::vector<std::string> popups;
    for (const auto& r : run.Events("popup")) popups.push_back(r["name"]);
    EXPECT_NE(std::find(popups.begin(), popups.end(), "PopupCommon"), popups.end()) << run.err;
    EXPECT_NE(std::find(run.errors.begin(), run.errors.end(), "The player record could not be saved"),
              run.errors.end());
    // What was stored is what it was: nothing half-written.
    ASSERT_TRUE(values.contains("LocalUser"));
    EXPECT_EQ(std::get<std::string>(values.at("LocalUser")), Record(3, 200, 1));
}

TEST_F(GameFlowTest, ClearingTheLastLevelPaysButKeepsItTheNextOne) {
    // The level before the last still opens the next one; the last has none after it.
    for (const auto& [cleared, next] : {std::pair{44, 45}, std::pair{45, 45}}) {
        SCOPED_TRACE("cleared level " + std::to_string(cleared));
        UseLevel(cleared, "easy_level.json");
        StoreRecord(Record(cleared, 0, 1));
        const auto run = Play(std::string(kToLobby) + kWinNextLevel);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(StoredRecord(), Record(next, 90, 1));
        EXPECT_EQ(run.LastState()["lobby"]["play"],
                  (json{{"shown", true}, {"label", std::to_string(next)}, {"caption", "Level "}}));
    }
}

TEST_F(GameFlowTest, ALostOrAbandonedLevelOnlyChangesTheMusic) {
    UseLevel(1, "hopeless_level.json");
    struct Case {
        const char* how;
        std::string script;
        const char* back;
    };
    const Case cases[] = {
        {"out of moves, give up", "bot greedy\nframes 60\npress btnExit\n", "Lobby:FAIL"},
        {"option", "stable\npress btnOption\nwait 0.5\npress btnExit\npress btnConfirm\n", "Lobby:OUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        StoreRecord(kNewRecord);
        const auto run = Play(std::string(kToLobby) + "press btnPlay\nscene Game\n" + c.script + "scene Lobby\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const int back = FrameOfScene(run, c.back);
        ASSERT_GE(back, 0) << "never came back as " << c.back;
        EXPECT_EQ(StoredRecord(), kNewRecord);
        EXPECT_EQ(run.LastState()["lobby"]["coins"], 30);
        EXPECT_EQ(SoundsFrom(run, "music", back), std::vector<std::string>{"st_lobby_bgm"});
    }
}

TEST_F(GameFlowTest, ARestartFindsTheGameAsItWasLeft) {
    // The first run wins 90 coins and spends them on a step, so the second run must find 30 + 90 -
    // 90 = 30 coins, one car step and level 2.
    ASSERT_EQ(Play(std::string(kToLobby) + kWinNextLevel + "press btnBuild\nwait 1.2\n").status, 0);
    const auto again = Play(kToLobby);
    ASSERT_EQ(again.status, 0) << again.err;
    const json lobby = again.LastState()["lobby"];
    EXPECT_EQ(lobby["coins"], 30);
    EXPECT_EQ(lobby["carSteps"], 1);
    EXPECT_EQ(lobby["play"]["label"], "2");
    EXPECT_EQ(lobby["guidePlay"]["shown"], false);  // the first-level hint is for level 1 only
}

TEST_F(GameFlowTest, AKillRightAfterABuildLosesNothing) {
    StoreRecord(Record(4, 300, 3));
    // The kill follows the press with no wait between them, so the record must be stored as part
    // of the press: 300 - 90 = 210 coins and carstep 4, which the next start shows as three steps.
    const auto killed = PlayProcess(std::string(kToLobby) + "press btnBuild\nkill\n");
    // A process ended by a signal reports 128 plus the signal's number, so this also proves that
    // it did not exit by itself first.
    ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err;
    EXPECT_EQ(StoredRecord(), Record(4, 210, 4));
    const auto run = Play(kToLobby);
    EXPECT_EQ(run.LastState()["lobby"]["carSteps"], 3);
}

// The clear popup already shows the reward: a kill while it is open, or between Claim and the lobby,
// loses neither the level nor the coins, and the next start pays the win once, never twice.
TEST_F(GameFlowTest, AKillOnceTheClearPopupShowsLosesNoWinAndPaysItOnce) {
    const std::string toPopup = std::string(kToLobby) + "press btnPlay\nscene Game\nbot greedy\n";
    struct Case {
        const char* when;
        std::string script;
    };
    const Case cases[] = {
        {"at the clear popup", toPopup + "kill\n"},
        {"right after Claim", toPopup + "press btnClaim\nkill\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        StoreRecord(kNewRecord);
        const auto killed = PlayProcess(c.script);
        ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err;
        for (int start = 1; start <= 2; ++start) {
            const auto run = Play(kToLobby);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.LastState()["lobby"]["coins"], 120) << "start " << start;
            EXPECT_EQ(run.LastState()["user"]["gid"], 2) << "start " << start;
            EXPECT_EQ(StoredRecord(), Record(2, 120, 1));
            EXPECT_EQ(StoredRecord(DataManager::CLEARED_KEY), "");
        }
    }
    // A win played to the lobby leaves nothing kept behind.
    StoreRecord(kNewRecord);
    const auto won = Play(std::string(kToLobby) + kWinNextLevel);
    ASSERT_EQ(won.status, 0) << won.err;
    EXPECT_EQ(StoredRecord(), Record(2, 120, 1));
    EXPECT_EQ(StoredRecord(DataManager::CLEARED_KEY), "");

    // A kept clear that cannot be read is not taken for the record: it is kept aside, and said.
    StoreRecord(kNewRecord);
    StoreRecord("{\"gid\":", DataManager::CLEARED_KEY);
    const auto damaged = Play(kToLobby);
    ASSERT_EQ(damaged.status, 0) << damaged.err;
    EXPECT_EQ(StoredRecord(), kNewRecord);
    EXPECT_EQ(StoredRecord(DataManager::USER_BACKUP_KEY), "{\"gid\":");
    EXPECT_EQ(StoredRecord(DataManager::CLEARED_KEY), "");
    ASSERT_EQ(damaged.errors.size(), 1u);
    EXPECT_NE(damaged.errors[0].find("the kept level clear"), std::string::npos) << damaged.errors[0];
}

TEST_F(GameFlowTest, ALevelServerHandsOutTheLevelsAndARefusalKeepsThePlayerInTheLobby) {
    std::ifstream in(std::filesystem::path(QUORVANE_TEST_SOURCE) / "shell" / "data" / "easy_level.json");
    const json level = json::parse(in);
    struct Case {
        const char* what;
        json reply;
        bool plays;
    };
    // The last reply reports success but its level has no board or clear condition, so the
    // document itself has to be turned down after the server's answer was accepted.
    const Case cases[] = {
        {"the level", {{"result", "true"}, {"error", 0}, {"user", {{"name", "designer"}}}, {"game", {level}}}, true},
        {"no such level", {{"result", "false"}, {"error", 4}, {"message", "no level 1"}}, false},
        {"a damaged document", {{"result", "true"}, {"error", 0}, {"game", {{{"gid", 1}, {"move_cnt", 5}}}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh data home puts the player back at level 1 for each reply.
        ResetDataHome();
        auto server = LoopbackServer::Plain();
        server->Reply("/", 200, c.reply.dump());
        server->Start();
        // The built-in level 1 is not what the server hands out.
        std::filesystem::remove(content / "LevelJson" / "1.json");
        // The script runs for a fixed number of frames instead of waiting for the Game scene,
        // because two of the cases never get there.
        const auto run = PlayProcess(std::string(kToLobby) + "press btnPlay\nframes 240\n",
                                     "--level-server " + server->url("/"));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.LastState()["scene"], c.plays ? "Game" : "Lobby") << run.err;
        // The message must be in the log exactly when the level does not play, so one comparison
        // covers both outcomes.
        EXPECT_EQ(run.err.find("Cannot load game data!") == std::string::npos, c.plays) << run.err;
        ASSERT_FALSE(server->requests().empty());
        EXPECT_EQ(server->requests().front().method, "POST");
    }
}

TEST_F(GameFlowTest, ALevelServerAddressThatMayNotBeUsedIsRefusedBeforeTheGameStarts) {
    const auto run = PlayProcess(kToLobby, "--level-server http://levels.example.com/");
    // Status 2 and an empty trace show that the run ended at its command line, before any scene
    // was recorded. The address is plain HTTP to another host; the tests around this one use plain
    // HTTP on the loopback server and are accepted.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--level-server http://levels.example.com/"), std::string::npos) << run.err;
    EXPECT_TRUE(run.records.empty());
}

TEST_F(GameFlowTest, ADamagedRecordKeepsWhatReadsWellAndIsItselfKeptAside) {
    struct Case {
        const char* stored;
        std::string repaired;
    };
    // Repair works key by key, with values from the new record. In the second case gid 7 and coin
    // 500 stay and the missing carstep becomes 1. In the third gid 46 is above maxGid 45, carstep
    // 12 is past 11 and coin is negative, so they become 1, 1 and 30. In the last the text "3" is
    // not taken for a number, while coin 90 and carstep 2 stay.
    const Case cases[] = {
        {"not json at all", kNewRecord},
        {R"({"uid":"LocalUser","gid":7,"coin":500})", Record(7, 500, 1)},           // keys missing
        {R"({"uid":"LocalUser","gid":46,"maxGid":45,"carid":1,"carstep":12,"charid":1,"coin":-5,"name":"LocalUser"})",
         kNewRecord},                                                                    // out of range
        {R"({"uid":"LocalUser","gid":"3","maxGid":45,"carid":1,"carstep":2,"charid":1,"coin":90,"name":"LocalUser"})",
         Record(1, 90, 2)},                                                              // wrong kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ResetDataHome();
        StoreRecord(c.stored);
        const auto run = Play(kToLobby);
        ASSERT_EQ(run.status, 0) << run.err;
        // The repair is logged as one error, however many keys were bad.
        EXPECT_EQ(run.errors.size(), 1u);
        EXPECT_EQ(StoredRecord(), c.repaired);
        // The backup is the stored text unchanged, even where it is not JSON.
        EXPECT_EQ(StoredRecord("LocalUserBackup"), c.stored);
        EXPECT_EQ(run.LastState()["scene"], "Lobby");
        // A second damage later is kept beside the first, not over it.
        StoreRecord("{}");
        // An empty object counts as damaged because its keys are missing. LocalUserBackup is taken
        // by now, so the text goes to LocalUserBackup2.
        ASSERT_EQ(Play(kToLobby).status, 0);
        EXPECT_EQ(StoredRecord("LocalUserBackup"), c.stored);
        EXPECT_EQ(StoredRecord("LocalUserBackup2"), "{}");
    }
}

// The level server hands out the level once and refuses it after: a retry of the lost level
// cannot have it again, and the player is back in the lobby after a fail, not left on a dead level.
TEST_F(GameFlowTest, ARetryOfALevelTheServerNoLongerHandsOutEndsInTheLobby) {
    std::ifstream in(std::filesystem::path(QUORVANE_TEST_SOURCE) / "shell" / "data" / "easy_level.json");
    json level = json::parse(in);
    // One move for ninety-nine reds: lost on the first turn.
    level["move_cnt"] = 1;
    level["clear_condition"] = "BA.C1:99";
    const std::string first =
        json{{"result", "true"}, {"error", 0}, {"user", {{"name", "designer"}}}, {"game", {level}}}.dump();
    const std::string later = json{{"result", "false"}, {"error", 4}, {"message", "no level 1"}}.dump();
    // The handler runs on a thread of the server, not on the test's, so the counter is atomic.
    std::atomic<int> asked{0};
    auto server = LoopbackServer::Plain();
    server->http().Post("/", [&](const httplib::Request&, httplib::Response& res) {
        // The increment gives the old value: the first request sees 0 and gets the level, later
        // ones get the refusal.
        res.set_content(asked++ == 0 ? first : later, "application/json");
    });
    server->Start();
    // Without the built-in file the level can come from the server alone.
    std::filesystem::remove(content / "LevelJson" / "1.json");
    const std::string script = "press btnPlay\nscene Game\nbot random\npress btnRetry\nscene Lobby\n";
    const auto run = PlayProcess(std::string(kToLobby) + script, "--level-server " + server->url("/"));
    ASSERT_EQ(run.status, 0) << run.err;
    // One request starts the level and one is the retry, so the refused retry was not asked for
    // again.
    EXPECT_EQ(asked.load(), 2);
    EXPECT_EQ(run.LastState()["scene"], "Lobby") << run.err;
    const std::vector<std::string> scenes = run.Scenes();
    ASSERT_FALSE(scenes.empty());
    // The last scene is the lobby after a fail, so the refused retry still counts as a lost level.
    EXPECT_EQ(scenes.back(), "Lobby:FAIL") << testing::PrintToString(scenes);
}

TEST_F(GameFlowTest, AMissingLevelDocumentKeepsThePlayerInTheLobbyWithAMessage) {
    std::filesystem::remove(content / "LevelJson" / "1.json");
    const auto run = Play(std::string(kToLobby) + "press btnPlay\nframes 30\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.LastState()["scene"], "Lobby");
    // The level must not even start: returning to the lobby after a brief Game scene would fail
    // here.
    EXPECT_EQ(FrameOfScene(run, "Game:START"), -1);
    ASSERT_FALSE(run.errors.empty());
    EXPECT_EQ(run.errors.front(), "Cannot load game data!");
    bool messageShown = false;
    for (const auto& r : run.Events("popup")) messageShown |= r["name"] == "PopupCommon";
    EXPECT_TRUE(messageShown);
    EXPECT_EQ(StoredRecord(), kNewRecord);
}

TEST_F(GameFlowTest, TheLoaderFillsItsGaugeAndOpensTheLobbyASecondAfterTheScenesAreIn) {
    std::string script = "scene Loader\n";
    // One dump per frame lets the test follow the gauge frame by frame. Ninety frames are more
    // than the loader needs, so the run also reaches the lobby.
    for (int i = 0; i < 90; ++i) script += "frames 1\ndump\n";
    const auto run = Play(script);
    ASSERT_EQ(run.status, 0) << run.err;
    int last = -1, loaderFrames = 0;
    for (const auto& state : run.Events("state")) {
        // States recorded after the loader has closed belong to the lobby and have no part in the
        // count.
        if (state["scene"] != "Loader") continue;
        ++loaderFrames;
        const std::string gauge = state["loader"]["gauge"];
        ASSERT_EQ(gauge.back(), '%');
        // stoi stops at the percent sign, so "45%" reads as 45.
        const int percent = std::stoi(gauge);
        // The gauge may stand still but not fall back. last starts at -1, so a first reading of 0
        // passes.
        EXPECT_GE(percent, last);
        EXPECT_LE(percent, 100);
        last = percent;
    }
    EXPECT_EQ(last, 100);  // the player sees the gauge full before the lobby
    // Both scenes load within a frame or two, then the full gauge is shown for a second.
    EXPECT_GE(loaderFrames, 60);
    EXPECT_LE(loaderFrames, 66);
    EXPECT_EQ(run.LastState()["scene"], "Lobby");
}

}  // namespace
}  // namespace Quorvane::Testing
