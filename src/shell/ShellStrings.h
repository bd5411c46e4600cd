#pragma once
// The string-table rows the shell's screens show (data/jsontable/stringtable.json).
namespace Quorvane::ShellStrings {

inline constexpr int LEVEL = 10;  // "Level "
inline constexpr int BUILD = 13;
inline constexpr int LOADING = 202;
inline constexpr int START_NO_USER = 204;
inline constexpr int START_NO_RECORD = 205;
inline constexpr int LEVEL_NOT_LOADED = 206;
inline constexpr int RECORD_NOT_SAVED = 207;

}  // namespace Quorvane::ShellStrings
