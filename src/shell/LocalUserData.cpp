/*
 * Keeps a player record in step with separate key-value entries: the constructor fills the fields
 * from the store, and each setter changes a field and its entry together. The getters read the
 * store and not the fields, so a value assigned straight to a field is not seen by them.
 */
#include "shell/LocalUserData.h"

#include "framework/UserKeyStore.h"

namespace Quorvane {

LocalUserData::LocalUserData() {
    uid = GetUid();
    name = GetName();
    maxGid = GetMaxGid();
    gid = GetGid();
    carid = GetCarid();
    carstep = GetCarstep();
    charid = GetCharid();
    coin = GetCoin();
}

std::string LocalUserData::GetUid() const { return UserKeyStore::GetString("uid", "LocalUser"); }
std::string LocalUserData::GetName() const { return UserKeyStore::GetString("name", "LocalUser"); }
int32_t LocalUserData::GetGid() const { return UserKeyStore::GetInt("gid", 1); }
int32_t LocalUserData::GetCarid() const { return UserKeyStore::GetInt("carid", 1); }
int32_t LocalUserData::GetCarstep() const { return UserKeyStore::GetInt("carstep", 1); }
int32_t LocalUserData::GetCharid() const { return UserKeyStore::GetInt("charid", 1); }
int32_t LocalUserData::GetCoin() const { return UserKeyStore::GetInt("coin", 30); }

void LocalUserData::SetGid(int32_t value) { UserKeyStore::SetInt("gid", gid = value); }
void LocalUserData::SetCarid(int32_t value) { UserKeyStore::SetInt("carid", carid = value); }
void LocalUserData::SetCarstep(int32_t value) { UserKeyStore::SetInt("carstep", carstep = value); }
void LocalUserData::SetCharid(int32_t value) { UserKeyStore::SetInt("charid", charid = value); }
void LocalUserData::SetCoin(int32_t value) { UserKeyStore::SetInt("coin", coin = value); }

// Goes through the setters so that fields and store change together. The numbers repeat the
// fallbacks passed by the getters and have to stay equal to them; uid, name and maxGid are left
// alone.
void LocalUserData::Reset() {
    SetGid(1);
    SetCoin(30);
    SetCarid(1);
    SetCarstep(1);
    SetCharid(1);
}

}  // namespace Quorvane
