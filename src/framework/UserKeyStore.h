#pragma once
// The player's settings and progress, kept under keys scoped to the signed-in user:
// every key is stored as "<uid>_<key>". The game signs everyone in locally and never sets
// a uid, so its keys are stored with a leading underscore ("coin" as "_coin").
//
// Keys that belong to the device rather than to a user ("localLang" among them) go to
// PlayerPrefs directly, without the prefix. Used from the main thread only.
#include <string>
#include <string_view>

namespace Quorvane {

class UserKeyStore {
public:
    UserKeyStore() = delete;

    static constexpr std::string_view LOCAL_LANG = "localLang";

    // Changes the prefix of every later call.
    static void SetUID(std::string uid);
    static std::string GetKeyByUID(std::string_view key);

    // True once the value is on disk; false when it could not be saved (already reported
    // through the store's error sink; the run still reads the value).
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // True once the key is gone from the disk too.
    static bool DeleteKey(std::string_view key);

    // Without a default, the store's own default applies (0, 0.0, empty text).
    static int GetInt(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

private:
    static inline std::string _strUID;
};

}  // namespace Quorvane
