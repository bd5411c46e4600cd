/*
 * Puts the user prefix on a key and passes the call on to PlayerPrefs, returning its result
 * unchanged. The only state kept here is the prefix, which is read anew on each call, so SetUID
 * has to run before the reads and writes meant for that user.
 */
#include "framework/UserKeyStore.h"

#include "engine/PlayerPrefs.h"

namespace Quorvane {

void UserKeyStore::SetUID(std::string uid) {
    _strUID = std::move(uid);
}

// With uid "7" the key "coin" becomes "7_coin". Changing this form would leave values already
// saved under the old keys out of reach.
std::string UserKeyStore::GetKeyByUID(std::string_view key) {
    std::string stored;
    stored.reserve(_strUID.size() + 1 + key.size());
    stored.append(_strUID).append("_").append(key);
    return stored;
}

bool UserKeyStore::SetInt(std::string_view key, int value) {
    return PlayerPrefs::SetInt(GetKeyByUID(key), value);
}

bool UserKeyStore::SetFloat(std::string_view key, float value) {
    return PlayerPrefs::SetFloat(GetKeyByUID(key), value);
}

bool UserKeyStore::SetString(std::string_view key, std::string_view value) {
    return PlayerPrefs::SetString(GetKeyByUID(key), value);
}

int UserKeyStore::GetInt(std::string_view key) {
    return PlayerPrefs::GetInt(GetKeyByUID(key));
}

int UserKeyStore::GetInt(std::string_view key, int defaultValue) {
    return PlayerPrefs::GetInt(GetKeyByUID(key), defaultValue);
}

float UserKeyStore::GetFloat(std::string_view key) {
    return PlayerPrefs::GetFloat(GetKeyByUID(key));
}

float UserKeyStore::GetFloat(std::string_view key, float defaultValue) {
    return PlayerPrefs::GetFloat(GetKeyByUID(key), defaultValue);
}

std::string UserKeyStore::GetString(std::string_view key) {
    return PlayerPrefs::GetString(GetKeyByUID(key));
}

std::string UserKeyStore::GetString(std::string_view key, std::string_view defaultValue) {
    return PlayerPrefs::GetString(GetKeyByUID(key), defaultValue);
}

bool UserKeyStore::HasKey(std::string_view key) {
    return PlayerPrefs::HasKey(GetKeyByUID(key));
}

// Removes the entry of the current uid only; the same key saved under another uid stays.
bool UserKeyStore::DeleteKey(std::string_view key) {
    return PlayerPrefs::DeleteKey(GetKeyByUID(key));
}

}  // namespace Quorvane
