#pragma once
// The language the game shows its texts in.
//
// The language is chosen once, on the first start, from the device's language and kept in the
// device's key-value store under "localLang" (no user prefix: it belongs to the device, not to
// a player). Later starts take the stored code whatever the device says. SetCurrentLanuage
// affects the texts looked up afterwards only; ApplyLanguage (the settings popup) also rewrites
// every text on screen at once: each bound text (LocalizationText::stringTableID) reads its row
// again. A screen that shows a row should bind its label to it, so that it follows.
//
// Main thread only.
#include "framework/Singleton.h"
#include "framework/SystemLanguage.h"

namespace Quorvane {

class LocalizationManager : public Singleton<LocalizationManager> {
public:
    // The stored code when "localLang" is absent.
    static constexpr int NOT_STORED = -999;

    // Start-up: the stored language, or on the first start the device's, which is then stored.
    void Initialize();
    // Makes the language current and stores it under "localLang".
    void SetCurrentLanuage(SystemLanguage language_);
    void SetCurrentLanuage(int nLanguage_);
    // The current language code. Before a language is chosen: the stored one (read afresh on
    // every call), or, with nothing stored, English, which is then chosen and stored.
    int GetCurrentLanguage();

    // The player's choice: current, stored, ends a --lang override, and every shown bound text
    // follows at once (see above).
    void ApplyLanguage(SystemLanguage language_);

    // This run shows `language_` whatever is stored, and stores nothing (match3 --lang); it
    // outlasts Initialize. SystemLanguage::Unknown ends the override.
    void OverrideForThisRun(SystemLanguage language_);

    // Back to "no language chosen" (tests only; the store is left alone).
    void ResetForTesting() {
        _systemLanguage = static_cast<int>(SystemLanguage::Unknown);
        _runOverride = static_cast<int>(SystemLanguage::Unknown);
    }

private:
    static int StoredLanguage();

    int _systemLanguage = static_cast<int>(SystemLanguage::Unknown);
    int _runOverride = static_cast<int>(SystemLanguage::Unknown);
};

}  // namespace Quorvane
