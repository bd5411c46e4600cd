#pragma once
// A player record kept as separate entries of the key-value store, one per value, behind the
// user prefix. The sign-in flow stores the record whole instead (DataManager); this form is for
// tools and older stores.
#include <cstdint>
#include <string>

#include "shell/UserData.h"

namespace Quorvane {

class LocalUserData : public UserData {
public:
    // Reads every value from the store into the record's fields.
    LocalUserData();

    std::string GetUid() const;
    std::string GetName() const;
    int32_t GetMaxGid() const { return LEVEL_COUNT; }
    int32_t GetGid() const;
    int32_t GetCarid() const;
    int32_t GetCarstep() const;
    int32_t GetCharid() const;
    int32_t GetCoin() const;
    void SetGid(int32_t value);
    void SetCarid(int32_t value);
    void SetCarstep(int32_t value);
    void SetCharid(int32_t value);
    void SetCoin(int32_t value);

    // Writes a new player's values (level 1, 30 coins, car 1 at step 1, girl 1).
    void Reset();
};

}  // namespace Quorvane
