#pragma once
// The signed-in player's record and the level source. The record is one object, `user`, which the
// lobby changes in place and saves after every change; the level and its popups read it.
//
// The record is kept under "LocalUser" as compact JSON. A first start stores a new record at once.
// A stored text that cannot be read whole (not JSON, keys missing, values out of range) keeps
// every field that reads well, takes a new player's value for the rest, is itself kept under a
// backup key, and one error names what was wrong: a damaged store never silently costs a player
// their progress.
#include <cstdint>
#include <functional>
#include <string>

#include "content/ResPacketLevelData.h"
#include "framework/Singleton.h"
#include "shell/UserData.h"

namespace Quorvane {

class DataManager : public SingletonForSceneObject<DataManager> {
public:
    static constexpr const char* USER_KEY = "LocalUser";
    // Where an unreadable stored record is kept ("LocalUserBackup", then "LocalUserBackup2", ...).
    static constexpr const char* USER_BACKUP_KEY = "LocalUserBackup";
    // The record a won level leads to, kept from the moment the clear popup shows until the lobby
    // has paid the win and saved it: a game killed or closed meanwhile is paid on its next start.
    // It holds the whole record rather than what the win adds, so taking it twice pays once.
    static constexpr const char* CLEARED_KEY = "LocalUserCleared";

    using LevelDataHandler = std::function<void(const ResPacketLevelData* levelData)>;
    // Where level documents come from; by default the built-in level folder.
    using LevelSource = std::function<void(int32_t gid, LevelDataHandler handler)>;

    UserData user;
    bool isLocal = true;

    void Init();
    // Loads (or creates) the record and hands it to `onLoad` before returning.
    void LoadMyinfo(std::function<void(UserData* user)> onLoad);
    UserData* GetMyinfo() { return &user; }
    // Stores the record whole; false, with the error logged, when the store did not keep it.
    bool UpdateMyinfo(const UserData& record);
    // Keeps `cleared`, the record after the win that is being shown, until ForgetClear.
    bool KeepClear(const UserData& cleared);
    // The lobby has saved the win.
    void ForgetClear();

    // Delivers the document of level `gid` to `handler`, or null with "Cannot load game data!".
    void LoadLevelData(int32_t gid, LevelDataHandler handler);
    static void SetLevelSource(LevelSource source);

private:
    // A kept clear found at start-up becomes the record (see CLEARED_KEY).
    void TakeKeptClear();
    // False when the damaged text could not be kept aside (then it must not be overwritten).
    bool KeepDamagedRecord(const std::string& storedText, const std::string& problems);
};

}  // namespace Quorvane
