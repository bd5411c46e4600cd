#pragma once
// The string-table rows the level's HUD, toasts and popups show (data/jsontable/stringtable.json).
namespace Quorvane::LevelStrings {

inline constexpr int CHECK = 1;  // a goal that is complete
inline constexpr int RETRY = 3;
inline constexpr int PLAY = 12;
inline constexpr int LEVEL_CLEAR = 20;
inline constexpr int CLAIM = 21;
inline constexpr int LEVEL_FAILED = 22;
inline constexpr int GIVE_UP = 23;
inline constexpr int OUT_OF_MOVES = 24;
inline constexpr int ADD_MOVES = 25;
inline constexpr int GOALS = 26;
inline constexpr int SHUFFLE = 28;
inline constexpr int MOVES = 200;
inline constexpr int EXIT = 201;
inline constexpr int PAUSE = 513;  // the HUD's option button
inline constexpr int NOT_ENOUGH_COINS = 305;

}  // namespace Quorvane::LevelStrings
