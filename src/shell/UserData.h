#pragma once
// The player's progress: the next level, the coins, the car and the girl shown in the lobby and
// how many car steps have been bought. Stored whole as compact JSON, keys in field order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvane {

struct UserData {
    static constexpr int32_t LEVEL_COUNT = 45;
    static constexpr int32_t CAR_STEPS = 10;  // carstep runs from 1 (nothing bought) to 11

    std::string uid = "LocalUser";
    int32_t gid = 1;
    int32_t maxGid = LEVEL_COUNT;
    int32_t carid = 1;
    int32_t carstep = 1;
    int32_t charid = 1;
    int32_t coin = 30;
    std::string name = "LocalUser";
    // The tutorial pages the player has been shown, in the order met: each is shown once. Stored
    // only once there is one, so a record from before the first page reads and writes as it was.
    std::vector<std::string> tutorials;

    bool SawTutorial(std::string_view page) const;

    virtual ~UserData() = default;
    UserData() = default;
    UserData(const UserData&) = default;
    UserData& operator=(const UserData&) = default;

    // Every number lies in the range a stored record may hold (the ranges ReadUserData checks).
    bool HoldsRecordRanges() const;
    // The stored form: {"uid":...,"gid":...,...,"name":...[,"tutorials":[...]]}. Only a record within
    // its ranges is stored: the game's own changes (a cleared level, a bought step) keep it there.
    std::string ToJson() const;
    bool operator==(const UserData& other) const;
};

// A stored record read back. Every field that reads well is kept; a field that is missing, of
// the wrong kind or out of range takes the new-record value and is named in `problems`.
struct UserDataRead {
    UserData user;
    std::vector<std::string> problems;  // empty: the text was a whole, sound record
};

UserDataRead ReadUserData(std::string_view storedText);

}  // namespace Quorvane
