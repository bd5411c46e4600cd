/*
 * Checks a per-user layer over PlayerPrefs, which stores a key as the current UID, an underscore
 * and the key. Tests write through one layer and read through the other to see the real stored
 * name. The UID and the installed store are shared static state, so each test starts with an empty
 * UID and a fresh in-memory store. The last test swaps in a SQLite store that cannot write, to see
 * failures returned to the caller.
 */
#include "framework/UserKeyStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/MemoryKeyValueStore.h"
#include "engine/PlayerPrefs.h"
#include "engine/SqliteKeyValueStore.h"

namespace Quorvane {
namespace {

class UserKeyStoreTest : public testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetStore(std::make_unique<MemoryKeyValueStore>());
        UserKeyStore::SetUID("");
    }
    void TearDown() override {
        UserKeyStore::SetUID("");
        // Left on a memory store so that no later test can reach the player's file.
        PlayerPrefs::SetStore(std::make_unique<MemoryKeyValueStore>());
    }
};

TEST_F(UserKeyStoreTest, WithoutAUidEveryKeyIsStoredBehindALeadingUnderscore) {
    EXPECT_EQ(UserKeyStore::GetKeyByUID("coin"), "_coin");
    UserKeyStore::SetInt("coin", 30);
    UserKeyStore::SetFloat("volume", 0.5f);
    UserKeyStore::SetString("fbToken", "token");
    EXPECT_EQ(PlayerPrefs::GetInt("_coin"), 30);
    EXPECT_EQ(PlayerPrefs::GetFloat("_volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("_fbToken"), "token");
    EXPECT_FALSE(PlayerPrefs::HasKey("coin"));

    EXPECT_EQ(UserKeyStore::GetInt("coin"), 30);
    EXPECT_EQ(UserKeyStore::GetFloat("volume"), 0.5f);
    EXPECT_EQ(UserKeyStore::GetString("fbToken"), "token");
}

TEST_F(UserKeyStoreTest, AfterSetUidKeysAreStoredAsUidUnderscoreKey) {
    UserKeyStore::SetInt("gid", 3);
    UserKeyStore::SetUID("1234");
    EXPECT_EQ(UserKeyStore::GetKeyByUID("gid"), "1234_gid");
    // The default 1 differs from the 3 stored as "_gid", so a leak between users would show.
    EXPECT_EQ(UserKeyStore::GetInt("gid", 1), 1) << "another user's progress is not visible";
    UserKeyStore::SetInt("gid", 7);
    EXPECT_EQ(PlayerPrefs::GetInt("1234_gid"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("_gid"), 3);

    // Going back to the empty UID finds 3 again: changing the UID selects another prefix and
    // neither moves nor erases values.
    UserKeyStore::SetUID("");
    EXPECT_EQ(UserKeyStore::GetInt("gid"), 3);
}

TEST_F(UserKeyStoreTest, MissingOrMistypedKeysReadAsTheDefault) {
    EXPECT_EQ(UserKeyStore::GetInt("carid"), 0);
    EXPECT_EQ(UserKeyStore::GetInt("carid", 1), 1);
    EXPECT_EQ(UserKeyStore::GetFloat("speed"), 0.0f);
    EXPECT_EQ(UserKeyStore::GetFloat("speed", 2.5f), 2.5f);
    EXPECT_EQ(UserKeyStore::GetString("name"), "");
    EXPECT_EQ(UserKeyStore::GetString("name", "LocalUser"), "LocalUser");

    // The key now holds an integer. Reads as text or float give the default instead of converting,
    // while the integer read gives 5.
    UserKeyStore::SetInt("name", 5);
    EXPECT_EQ(UserKeyStore::GetString("name", "LocalUser"), "LocalUser");
    EXPECT_EQ(UserKeyStore::GetFloat("name", 2.5f), 2.5f);
    EXPECT_EQ(UserKeyStore::GetInt("name", 1), 5);
}

TEST_F(UserKeyStoreTest, HasKeyAndDeleteKeyGoThroughTheUserPrefix) {
    // Written without a prefix, so the user layer, which looks for "_fbToken", must not see it.
    PlayerPrefs::SetInt("fbToken", 1);
    EXPECT_FALSE(UserKeyStore::HasKey("fbToken"));
    EXPECT_TRUE(UserKeyStore::SetString("fbToken", "token"));
    EXPECT_TRUE(UserKeyStore::HasKey("fbToken"));
    EXPECT_TRUE(UserKeyStore::DeleteKey("fbToken"));
    EXPECT_FALSE(UserKeyStore::HasKey("fbToken"));
    EXPECT_TRUE(PlayerPrefs::HasKey("fbToken")) << "the device's key of the same name stays";
}

// The player's record is saved through here: a store whose file cannot be written must say so
// to the caller, not only to the log.
TEST_F(UserKeyStoreTest, ASaveThatDoesNotReachTheFileReturnsFalse) {
    // An ordinary file occupies the path that the store is given as its folder, so no database can
    // be created beneath it.
    const std::filesystem::path blocked = std::filesystem::path(testing::TempDir()) / "quorvane-userkeys-blocked";
    std::ofstream(blocked) << "a file where the data folder should be";
    std::vector<std::string> errors;
    PlayerPrefs::SetStore(
        std::make_unique<SqliteKeyValueStore>(blocked, [&](const std::string& e) { errors.push_back(e); }));
    EXPECT_FALSE(UserKeyStore::SetInt("coin", 40));
    EXPECT_FALSE(UserKeyStore::SetString("LocalUser", "{}"));
    // Deleting reports failure even though this key was not written: the result tells whether the
    // change reached the file.
    EXPECT_FALSE(UserKeyStore::DeleteKey("fbToken"));
    EXPECT_EQ(UserKeyStore::GetInt("coin"), 40) << "the run goes on with what it wrote";
    // A lower bound of one report for each of the three failed changes, so extra reports from the
    // store do not break the test.
    EXPECT_GE(errors.size(), 3u);
    std::filesystem::remove(blocked);
}

}  // namespace
}  // namespace Quorvane
