/*
 * Loads, repairs and saves the player's record through PlayerPrefs, and hands out level documents.
 * LoadMyinfo fills `user` from the stored text, or starts a new record, then lets a kept clear
 * replace it before the caller sees the result. While loading, damaged text is copied to a free
 * backup key before its own key is overwritten or deleted. Level requests go to an installed
 * source, or else to the built-in levels.
 */
#include "shell/DataManager.h"

#include "content/BuiltInLevels.h"
#include "engine/PlayerPrefs.h"
#include "framework/Debug.h"
#include "shell/AuthManager.h"

namespace Quorvane {
namespace {

// Empty until SetLevelSource fills it, and an empty function sends LoadLevelData to the built-in
// levels. It is static, so a source can be set before a DataManager exists.
DataManager::LevelSource& levelSource() {
    static DataManager::LevelSource source;
    return source;
}

std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += (text.empty() ? "" : "; ") + p;
    return text;
}

}  // namespace

void DataManager::Init() {
    isLocal = AuthManager::Instance()->IsLocal;
}

void DataManager::LoadMyinfo(std::function<void(UserData* user)> onLoad) {
    if (PlayerPrefs::HasKey(USER_KEY)) {
        const std::string stored = PlayerPrefs::GetString(USER_KEY);
        UserDataRead read = ReadUserData(stored);
        user = read.user;
        // The repaired record replaces the damaged one only once the damaged text is kept.
        if (!read.problems.empty() && KeepDamagedRecord(stored, Joined(read.problems))) UpdateMyinfo(user);
    } else {
        user = UserData{};
        UpdateMyinfo(user);
    }
    // Has to follow the read above: a kept clear replaces whatever record was just loaded.
    TakeKeptClear();
    if (onLoad) onLoad(&user);
}

bool DataManager::KeepClear(const UserData& cleared) {
    if (PlayerPrefs::SetString(CLEARED_KEY, cleared.ToJson())) return true;
    Debug::LogError("The won level could not be kept before the lobby pays it");
    return false;
}

void DataManager::ForgetClear() {
    if (PlayerPrefs::HasKey(CLEARED_KEY)) PlayerPrefs::DeleteKey(CLEARED_KEY);
}

void DataManager::TakeKeptClear() {
    if (!PlayerPrefs::HasKey(CLEARED_KEY)) return;
    const std::string stored = PlayerPrefs::GetString(CLEARED_KEY);
    UserDataRead read = ReadUserData(stored);
    if (!read.problems.empty()) {
        // Not trusted as the record; kept aside like a damaged record, never thrown away.
        if (KeepDamagedRecord(stored, "the kept level clear: " + Joined(read.problems))) ForgetClear();
        return;
    }
    user = read.user;
    // The clear is dropped only after the record is saved; when the save fails it stays stored and
    // is taken again at the next load.
    if (UpdateMyinfo(user)) ForgetClear();
}

bool DataManager::KeepDamagedRecord(const std::string& storedText, const std::string& problems) {
    std::string key = USER_BACKUP_KEY;
    // Finds the first free key: with the plain one and "LocalUserBackup2" taken, the loop ends at
    // "LocalUserBackup3", so earlier backups are kept.
    for (int n = 2; PlayerPrefs::HasKey(key); ++n) key = std::string(USER_BACKUP_KEY) + std::to_string(n);
    if (!PlayerPrefs::SetString(key, storedText)) {
        Debug::LogError("The stored player record could not be read whole (" + problems +
                        ") and could not be kept aside; it is left as it is for this run");
        return false;
    }
    Debug::LogError("The stored player record could not be read whole (" + problems +
                    "); the readable values are kept, the rest start anew, and the stored text is kept under " +
                    key);
    return true;
}

bool DataManager::UpdateMyinfo(const UserData& record) {
    const std::string json = record.ToJson();
    // True only once the record is on disk: a failed write is not passed off as saved.
    if (PlayerPrefs::SetString(USER_KEY, json)) return true;
    Debug::LogError("The player record could not be saved");
    return false;
}

void DataManager::LoadLevelData(int32_t gid, LevelDataHandler handler) {
    if (levelSource()) {
        levelSource()(gid, std::move(handler));
        return;
    }
    std::optional<ResPacketLevelData> packet = BuiltInLevels::Load(gid);
    // `packet` lives only until this method returns, so a handler that needs the level later must
    // copy it.
    if (handler) handler(packet ? &*packet : nullptr);
}

void DataManager::SetLevelSource(LevelSource source) {
    levelSource() = std::move(source);
}

}  // namespace Quorvane
