/*
 * Translates a language name into its SystemLanguage code, and reads the device's language through
 * the same translation. The position in the name table is the code itself, so the table and the
 * enum have to keep the same order: a name inserted in the middle would shift the code of each
 * name after it.
 */
#include "framework/SystemLanguage.h"

#include <array>

#include "platform/Device.h"

namespace Quorvane {
namespace {

// Position i holds the name of code i.
constexpr std::array<std::string_view, 43> kNames{"Afrikaans",
                                                  "Arabic",
                                                  "Basque",
                                                  "Belarusian",
                                                  "Bulgarian",
                                                  "Catalan",
                                                  "Chinese",
                                                  "Czech",
                                                  "Danish",
                                                  "Dutch",
                                                  "English",
                                                  "Estonian",
                                                  "Faroese",
                                                  "Finnish",
                                                  "French",
                                                  "German",
                                                  "Greek",
                                                  "Hebrew",
                                                  "Hungarian",
                                                  "Icelandic",
                                                  "Indonesian",
                                                  "Italian",
                                                  "Japanese",
                                                  "Korean",
                                                  "Latvian",
                                                  "Lithuanian",
                                                  "Norwegian",
                                                  "Polish",
                                                  "Portuguese",
                                                  "Romanian",
                                                  "Russian",
                                                  "SerboCroatian",
                                                  "Slovak",
                                                  "Slovenian",
                                                  "Spanish",
                                                  "Swedish",
                                                  "Thai",
                                                  "Turkish",
                                                  "Ukrainian",
                                                  "Vietnamese",
                                                  "ChineseSimplified",
                                                  "ChineseTraditional",
                                                  "Unknown"};

}  // namespace

// Compares whole names, case included. "Korean" stands at position 23 and gives code 23, while
// "korean" or "ko" matches nothing. "Chinese" (6) and "ChineseSimplified" (40) stay apart because
// a shared beginning is not a match.
SystemLanguage SystemLanguageFromName(std::string_view strName_) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == strName_) return static_cast<SystemLanguage>(i);
    // An empty or unlisted name ends here, so callers get a valid code and need no error path. The
    // name "Unknown" itself is found by the loop, at position 42.
    return SystemLanguage::Unknown;
}

// The device's language is read again on each call and nothing is cached here. A device that
// reports a name outside the table yields Unknown.
SystemLanguage DeviceLanguage() {
    return SystemLanguageFromName(Device().language);
}

}  // namespace Quorvane
