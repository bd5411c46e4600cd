#include "board/document/ClearConditionParser.h"

#include <algorithm>

#include "board/document/LevelText.h"

namespace Quorvane {
namespace {

constexpr const char* kField = "clear_condition";

void Report(DocumentProblems* problems, int32_t index, std::string message) {
    if (!problems) return;
    problems->Report({kField, index >= 0 ? "goal" : "", index, -1, -1, std::move(message)});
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
        if (parts.size() != 2) {
            Report(problems, index, LevelText::Quote(piece) + " is not CODE:COUNT");
        }
        const auto known = FindBoardIngredientByGoalCode(parts[0]);
        if (!known) Report(problems, index, "unknown goal code " + LevelText::Quote(parts[0]));
        const BoardIngredient type = known.value_or(BoardIngredient::None);

        const std::string_view countText = parts.size() > 1 ? parts[1] : std::string_view();
        const auto count = LevelText::ParseNumber(countText);
        if (parts.size() == 2 && !count) {
            Report(problems, index, "count " + LevelText::Quote(countText) + " is not a number");
        } else if (count && *count < 1) {
            Report(
                problems, index,
                "count " + std::to_string(*count) + " of " + std::string(parts[0]) + " must be at least 1");
        }

        const bool repeated = std::any_of(
            goals.begin(), goals.end(), [type](const LevelGoal& goal) { return goal.conditionType == type; });
        if (repeated) {
            Report(problems, index,
                   std::string(ToString(type)) + " (" + std::string(parts[0]) +
                       ") is already a goal of this level");
            continue;
        }
        goals.push_back({type, count.value_or(0)});
    }
    if (goals.empty()) Report(problems, -1, "no goal; a level needs at least one");
    return goals;
}

}  // namespace Quorvane
