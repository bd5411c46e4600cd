/*
 * Captures the stored player record and language, and later recreates them in a temporary data
 * home for a replay. Making the home redirects the process-wide user data folder and resets the
 * preferences store, so everything stored afterwards lands there. The returned object owns that
 * redirection: destroying it restores the former folder, so it must outlive the replay.
 */
#include "app/headless/ReplayDataHome.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/PlayerPrefs.h"
#include "framework/LocalizationManager.h"
#include "framework/SystemLanguage.h"
#include "framework/UserKeyStore.h"
#include "platform/Paths.h"
#include "shell/DataManager.h"

namespace Quorvane::App {

RecordedStart ReadRecordedStart(std::optional<int32_t> languageOverride) {
    RecordedStart start;
    // Without a stored record the field stays empty, and Make then writes none.
    if (PlayerPrefs::HasKey(DataManager::USER_KEY)) start.playerRecord = PlayerPrefs::GetString(DataManager::USER_KEY);
    // The language the run will show: --lang, else the stored one, else the device's (which the
    // replay's device may not share).
    const int stored = PlayerPrefs::GetInt(UserKeyStore::LOCAL_LANG, LocalizationManager::NOT_STORED);
    // NOT_STORED is the default passed to GetInt, so getting it back means no language was stored.
    if (languageOverride) {
        start.language = *languageOverride;
    } else if (stored != LocalizationManager::NOT_STORED) {
        start.language = stored;
    } else {
        start.language = static_cast<int32_t>(DeviceLanguage());
    }
    return start;
}

std::unique_ptr<ReplayDataHome> ReplayDataHome::Make(const RecordedStart& start, std::string& error) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "quorvane-replay-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real folder name.
    if (ec || !::mkdtemp(pattern.data())) {
        error = "cannot make a data home for the replay in the temporary folder";
        return nullptr;
    }
    // Built before the redirection so that it remembers the former override. From here on, an
    // early return undoes everything through the destructor.
    std::unique_ptr<ReplayDataHome> home(new ReplayDataHome(pattern, Paths::UserDataDirOverride()));
    // The store opens afresh in the new home on its next use.
    PlayerPrefs::SetStore(nullptr);
    Paths::SetUserDataDir(home->dir_);
    bool written = true;
    if (start.playerRecord) written = PlayerPrefs::SetString(DataManager::USER_KEY, *start.playerRecord);
    // The call stands before written so that the language is stored even if the record failed, and
    // that failure still counts.
    if (start.language) written = PlayerPrefs::SetInt(UserKeyStore::LOCAL_LANG, *start.language) && written;
    if (!written) {
        error = "cannot write the recorded player record into the replay's data home " + home->dir_.string();
        return nullptr;
    }
    return home;
}

ReplayDataHome::~ReplayDataHome() {
    // The store is dropped before its folder is switched away and deleted.
    PlayerPrefs::SetStore(nullptr);
    Paths::SetUserDataDir(previous_);
    std::error_code ec;
    // Passing ec makes a failed removal an ignored error code instead of an exception leaving the
    // destructor.
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace Quorvane::App
