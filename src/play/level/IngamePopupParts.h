#pragma once
// What the level's popups share: the copies of the goal displays, the run-once callbacks, the
// button sound, and the object templates of the four popups the level flow opens (built in code
// from the UI basics of the art, following the popup framework's drawing rules).
#include <functional>
#include <string>

namespace Quorvane {

class GameObject;

namespace IngamePopupParts {

inline constexpr float goalCopyScale = 1.6f;
inline constexpr float goalCopySpacing = 100.0f;

// One copy of every goal display of the level, in the level's goal order, with the goal's current
// count (a goal already done shows its check mark), in a row under `layoutGroup`.
void MakeGoalCopies(GameObject* layoutGroup, const std::string& templateName);
// Runs the callback once and forgets it; nothing for none.
void RunOnce(std::function<void()>& callback);
void PlayButtonSound();
void StopMusic();
// How far right (or left) of its place a panel of this popup lies wholly off the screen, in the
// popup's own units (a popup shown smaller on a narrow screen slides further in its units).
float OffScreenDistance(const GameObject& popup);

// Registers "PopupGameStartSlide", "PopupOutOfMoves", "PopupGameFail", "PopupGameClear",
// "PopupGamePlay", "PopupPause" and "PopupTutorial", each unless content registered a template of that name
// first.
void RegisterTemplates();

}  // namespace IngamePopupParts
}  // namespace Quorvane
