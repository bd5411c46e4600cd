/*
 * Settles which language code is current, taking a run override first, then the code stored in
 * PlayerPrefs, then the device's language. Initialize makes that choice at start-up, and
 * GetCurrentLanguage falls back to the stored code or English when asked earlier. Both members
 * hold Unknown until something is chosen.
 */
#include "framework/LocalizationManager.h"

#include "engine/PlayerPrefs.h"
#include "framework/LocalizationText.h"
#include "framework/UserKeyStore.h"

namespace Quorvane {

int LocalizationManager::StoredLanguage() {
    return PlayerPrefs::GetInt(UserKeyStore::LOCAL_LANG, NOT_STORED);
}

void LocalizationManager::OverrideForThisRun(SystemLanguage language_) {
    _runOverride = static_cast<int>(language_);
    // Unknown clears the override alone; the language already current stays until Initialize or a
    // setter replaces it.
    if (_runOverride != static_cast<int>(SystemLanguage::Unknown)) _systemLanguage = _runOverride;
}

void LocalizationManager::Initialize() {
    if (_runOverride != static_cast<int>(SystemLanguage::Unknown)) {
        _systemLanguage = _runOverride;
        return;
    }
    const int stored = StoredLanguage();
    if (stored == NOT_STORED)
        SetCurrentLanuage(DeviceLanguage());
    else
        _systemLanguage = stored;
}

void LocalizationManager::SetCurrentLanuage(SystemLanguage language_) {
    SetCurrentLanuage(static_cast<int>(language_));
}

void LocalizationManager::SetCurrentLanuage(int nLanguage_) {
    _systemLanguage = nLanguage_;
    PlayerPrefs::SetInt(UserKeyStore::LOCAL_LANG, nLanguage_);
}

void LocalizationManager::ApplyLanguage(SystemLanguage language_) {
    // Cleared so that a later Initialize reads the stored choice instead of returning early with
    // the old override.
    _runOverride = static_cast<int>(SystemLanguage::Unknown);
    SetCurrentLanuage(language_);
    for (LocalizationText* text : LocalizationText::All()) text->ReadBoundRow();
}

int LocalizationManager::GetCurrentLanguage() {
    if (_systemLanguage != static_cast<int>(SystemLanguage::Unknown)) return _systemLanguage;
    // Not cached: another part of the game may still change the stored code before start-up
    // has chosen one.
    const int stored = StoredLanguage();
    if (stored != NOT_STORED) return stored;
    SetCurrentLanuage(SystemLanguage::English);
    return static_cast<int>(SystemLanguage::English);
}

}  // namespace Quorvane
