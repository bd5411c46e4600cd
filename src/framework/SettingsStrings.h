#pragma once
// The string-table rows of the settings and pause popups (data/jsontable/stringtable.json).
namespace Quorvane::SettingsStrings {

inline constexpr int CANCEL = 2;
inline constexpr int CLOSE = 4;
inline constexpr int GIVE_UP = 23;
inline constexpr int EXIT = 201;
inline constexpr int SETTINGS = 500;
inline constexpr int MUSIC = 501;
inline constexpr int SOUND = 502;
inline constexpr int LANGUAGE = 503;
inline constexpr int REDUCED_MOTION = 504;
inline constexpr int HINT = 505;
inline constexpr int ON = 506;
inline constexpr int OFF = 507;
inline constexpr int KOREAN = 508;  // the language's own name, in both languages
inline constexpr int ENGLISH = 509;
inline constexpr int PAUSED = 510;
inline constexpr int RESUME = 511;
inline constexpr int GIVE_UP_QUESTION = 512;

}  // namespace Quorvane::SettingsStrings
