#pragma once
// The short word of praise over the board when a turn's matches add up: a cascade or a big
// combo reaching one of the steps below shows its word ("Sweet!", "Great!" ...) for a moment,
// in the player's language, with a little fanfare. Look only: the combo count is read, never
// changed, and nothing waits for the word.
#include <array>

#include "engine/Object.h"

namespace Quorvane {

class GameObject;

namespace PraiseWord {

inline constexpr const char* templateName = "ToastPraise";
inline constexpr float showSeconds = 0.9f;

// String-table rows of the words.
inline constexpr int SWEET = 520;
inline constexpr int GREAT = 521;
inline constexpr int AMAZING = 522;
inline constexpr int FANTASTIC = 523;

struct Step {
    int matches;  // matches in one turn, the first counted as 1
    int row;
};
// A word shows when the turn's count reaches a step, once per step.
inline constexpr std::array<Step, 4> kSteps{{{4, SWEET}, {6, GREAT}, {9, AMAZING}, {12, FANTASTIC}}};

// The row of the word for this count, or 0 when the count is no step.
int RowFor(int matches);

// Shows the word for the count, if it has one, over the middle of the live board.
void OnCombo(int matches);

// The word on show, or null.
GameObject* Showing();

void RegisterTemplate();

}  // namespace PraiseWord
}  // namespace Quorvane
