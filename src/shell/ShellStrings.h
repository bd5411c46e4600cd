#pragma once
// The string-table rows the shell's screens show (data/jsontable/stringtable.json).
namespace Quorvane::ShellStrings {

inline constexpr int LEVEL = 10;  // "Level "
inline constexpr int BUILD = 13;
inline constexpr int GUIDE_PLAY = 14;  // "Play the Level to Earn Coins"
inline constexpr int TALK_LOVE = 15;   // what the girl says after a build: "I love it!",
inline constexpr int TALK_GREAT = 16;  // "Great!"
inline constexpr int TALK_PERFECT = 17;  // or "Perfect!"
inline constexpr int TALK_NICE = 18;   // "Nice!", after a cleared level
inline constexpr int SPEAKER_GIRL = 19;  // "Girl", the name over her lines
inline constexpr int LOADING = 202;
inline constexpr int START_NO_USER = 204;
inline constexpr int START_NO_RECORD = 205;
inline constexpr int LEVEL_NOT_LOADED = 206;
inline constexpr int RECORD_NOT_SAVED = 207;

}  // namespace Quorvane::ShellStrings
