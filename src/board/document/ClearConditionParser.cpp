/*
 * Cuts clear_condition at "-" into goals and each goal at ":" into a code and a count, and returns
 * them in document order. A wrong shape, an empty piece or a repeated ingredient is an error; an
 * unknown code or a poor count is only a warning, since it still gives a goal with a defined
 * meaning. The checks add messages and do not change which goals come back.
 */
#include "board/document/ClearConditionParser.h"

#include <algorithm>

#include "board/document/LevelText.h"

namespace Quorvane {
namespace {

constexpr const char* kField = "clear_condition";

// An index of -1 stands for the whole field, so the part name is left empty.
void Report(DocumentProblems* problems, int32_t index, std::string message) {
    if (!problems) return;
    problems->Report({kField, index >= 0 ? "goal" : "", index, -1, -1, std::move(message)});
}

void Warn(DocumentProblems* problems, int32_t index, std::string message) {
    if (!problems) return;
    problems->Warn({kField, "goal", index, -1, -1, std::move(message)});
}

}  // namespace

std::vector<LevelGoal> ParseClearCondition(std::string_view text, DocumentProblems* problems) {
    std::vector<LevelGoal> goals;
    if (text.empty()) {
        Report(problems, -1, "missing or empty; a level needs at least one goal");
        return goals;
    }
    const auto pieces = LevelText::Split(text, '-');
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        const std::string_view piece = pieces[i];
        if (piece.empty()) {
            Report(problems, index, "empty goal (two \"-\" in a row, or one at an end)");
            continue;
        }
        const auto parts = LevelText::Split(piece, ':');
        // Testing problems first avoids building message text nobody will read. The goal is still
        // used: extra parts are ignored, and a missing count becomes 0.
        if (problems && parts.size() != 2) {
            Report(problems, index, LevelText::Quote(piece) + " is not CODE:COUNT");
        }
        // An unknown code is a goal of None, which nothing counts down: the level cannot be cleared.
        const auto known = FindBoardIngredientByGoalCode(parts[0]);
        if (!known && problems) {
            Warn(problems, index,
                 "unknown goal code " + LevelText::Quote(parts[0]) +
                     "; read as None, a goal nothing counts down, so the level cannot be cleared");
        }
        const BoardIngredient type = known.value_or(BoardIngredient::None);

        const std::string_view countText = parts.size() > 1 ? parts[1] : std::string_view();
        const auto count = LevelText::ParseNumber(countText);
        // Asks for exactly two parts so that a goal without a count, already reported above, does
        // not get a second message.
        if (problems && parts.size() == 2 && !count) {
            Warn(problems, index,
                 "count " + LevelText::Quote(countText) + " is not a number; read as 0, a goal met from the start");
        } else if (problems && count && *count < 1) {
            Warn(problems, index,
                 "count " + std::to_string(*count) + " of " + std::string(parts[0]) +
                     " is below 1; the goal is met from the start");
        }

        // Compares the ingredient and not the code text, so two different unknown codes are both
        // None and the second is reported as a repeat.
        const bool repeated = std::any_of(
            goals.begin(), goals.end(), [type](const LevelGoal& goal) { return goal.conditionType == type; });
        if (repeated) {
            if (problems)
                Report(problems, index,
                   std::string(ToString(type)) + " (" + std::string(parts[0]) +
                       ") is already a goal of this level");
            continue;
        }
        goals.push_back({type, count.value_or(0)});
    }
    // Reached with no goals only when every piece was empty, as in a text of nothing but "-".
    if (goals.empty()) Report(problems, -1, "no goal; a level needs at least one");
    return goals;
}

}  // namespace Quorvane
