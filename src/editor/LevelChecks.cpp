/*
 * Collects the problems of a level into one list of issues. CheckLevel puts the model's written
 * text through the game's own reader first, then adds warnings drawn from the editor's fields:
 * WarnAboutGoals compares the goals with the board, and the rest looks at generators, exits and
 * toy mice. CellsWhere does the searching for both. The model is only read, so the checks can be
 * run again after any edit.
 */
#include "editor/LevelChecks.h"

#include <algorithm>

#include "board/document/LevelDocument.h"

namespace Quorvane::Editor {
namespace {

void Warn(std::vector<LevelIssue>& issues, std::string message, std::vector<DocPos> cells = {}) {
    issues.push_back({LevelIssue::Severity::Warning, std::move(message), std::move(cells)});
}

// Holes are left out before the predicate runs, so no predicate has to test for them. Cells come
// column by column, row 0 first.
std::vector<DocPos> CellsWhere(const LevelModel& model, auto predicate) {
    std::vector<DocPos> found;
    for (int32_t c = 0; c < model.columns; ++c)
        for (int32_t r = 0; r < kRows; ++r)
            if (!model.At({c, r}).hole && predicate(model.At({c, r}))) found.push_back({c, r});
    return found;
}

// Judges each goal on its own; the counts of several goals are not added up.
void WarnAboutGoals(const LevelModel& model, std::vector<LevelIssue>& issues) {
    const std::vector<Goal> goals = ReadGoals(model.Text("clear_condition"));
    for (const Goal& goal : goals) {
        const std::string& code = goal.code;
        if (code == "BB" || code == "BC" || code == "BD" || code == "BE" || code == "TA" || code == "TA.C1" ||
            code == "O")
            Warn(issues, "goal " + code + ": nothing in the game counts it down, so the level can never be cleared");
        // Counts cells, not levels: level 2 grass is one tile. With 8 boxes on the board, BG:10
        // warns and BG:8 does not.
        auto count = [&](auto predicate) { return static_cast<int32_t>(CellsWhere(model, predicate).size()); };
        if (code == "BG" && goal.count > count([](const EditorCell& c) { return c.occupant == Occupant::Box; }))
            Warn(issues, "goal BG:" + std::to_string(goal.count) + " asks for more boxes than the board holds");
        if (code == "LA" && goal.count > count([](const EditorCell& c) { return c.jail > 0; }))
            Warn(issues, "goal LA:" + std::to_string(goal.count) + " asks for more spring jails than the board holds");
        if (code == "YA" && goal.count > count([](const EditorCell& c) { return c.grass > 0; }))
            Warn(issues, "goal YA:" + std::to_string(goal.count) + " asks for more grass tiles than the board holds");
        if (code == "BF") {
            const auto exits = CellsWhere(model, [](const EditorCell& c) { return c.exit; });
            if (exits.empty()) Warn(issues, "goal BF: the board has no exit cell for toy mice");
            // Either source is enough: a mouse already placed, or a generator of kind 2.
            const auto sources = CellsWhere(
                model, [](const EditorCell& c) { return c.occupant == Occupant::ToyMouse || c.generator == 2; });
            if (sources.empty())
                Warn(issues, "goal BF: no toy mouse on the board and no generator that drops them");
        }
        // Takes codes with exactly one character after "BA.C": "BA.C3" gives color 3, whose weight
        // is colors[2].
        if (code.rfind("BA.C", 0) == 0 && code.size() == 5) {
            const int32_t color = code[4] - '0';
            const DropWeights drop = ReadDrop(model.Text("drop_data"));
            const bool onBoard = !CellsWhere(model, [&](const EditorCell& c) {
                                      return c.occupant == Occupant::Color && c.color == color;
                                  }).empty();
            // The range test has to come first because it guards the index into colors.
            if (color >= 1 && color <= 6 && drop.colors[color - 1] == 0 && !onBoard)
                Warn(issues, "goal " + code + ": that colour has no draw weight and no chip on the board");
        }
    }
}

}  // namespace

std::vector<LevelIssue> CheckLevel(const LevelModel& model) {
    std::vector<LevelIssue> issues;
    // Every fault the game's reader finds, not only the one it refuses the level with.
    const LevelDocumentReview review = ReviewLevelDocument(model.Write());
    auto fromReader = [&](LevelIssue::Severity severity, const LevelDocumentError& fault) {
        LevelIssue issue{severity, fault.ToString(), {}};
        // A fault without a position has a negative column or row and highlights nothing.
        if (fault.column >= 0 && fault.row >= 0) issue.cells.push_back({fault.column, fault.row});
        issues.push_back(std::move(issue));
    };
    for (const LevelDocumentError& error : review.errors) fromReader(LevelIssue::Severity::Error, error);
    for (const LevelDocumentError& warning : review.warnings) fromReader(LevelIssue::Severity::Warning, warning);
    // The counts may exceed the lists: 30 errors and 2 warnings counted, with 20 and 2 listed,
    // leave 32 - 22 = 10. The subtraction is unsigned, so it relies on the counts being no smaller
    // than the lists.
    const size_t unlisted = review.errorCount + review.warningCount - review.errors.size() - review.warnings.size();
    if (unlisted > 0) Warn(issues, std::to_string(unlisted) + " more problems not listed");
    const auto unreadable = CellsWhere(model, [](const EditorCell& c) { return c.unreadable; });
    // Added only when the reader found no error, since an error already tells why the level is
    // refused.
    if (!unreadable.empty() && review.errorCount == 0)
        Warn(issues, "cells whose tokens the editor cannot show; painting them replaces the tokens", unreadable);

    WarnAboutGoals(model, issues);
    const auto generators = CellsWhere(model, [](const EditorCell& c) { return c.generator != 0; });
    // A board with no columns has nothing to refill and gets no warning.
    if (generators.empty() && model.columns > 0) Warn(issues, "no generator: nothing refills the board");
    const DropWeights drop = ReadDrop(model.Text("drop_data"));
    const auto mouseGenerators = CellsWhere(model, [](const EditorCell& c) { return c.generator == 2; });
    // Mice need both a weight and room on the board, so either one at 0 is enough for the warning.
    if (!mouseGenerators.empty() && (drop.toyMouseWeight == 0 || drop.maxToyMiceOnBoard == 0))
        Warn(issues, "toy-mouse generators, but the toy-mouse weight or the toy mice on the board at once is 0",
             mouseGenerators);
    const auto exits = CellsWhere(model, [](const EditorCell& c) { return c.exit; });
    // Asked whatever the goals are, so a level with mice, a BF goal and no exit gets this warning
    // besides the goal's own.
    const auto mice = CellsWhere(
        model, [](const EditorCell& c) { return c.occupant == Occupant::ToyMouse || c.generator == 2; });
    if (!mice.empty() && exits.empty())
        Warn(issues, "toy mice, but no exit cell where they can leave the board", mice);
    return issues;
}

bool HasError(const std::vector<LevelIssue>& issues) {
    // Warnings do not count, and an empty list gives false.
    return std::any_of(issues.begin(), issues.end(),
                       [](const LevelIssue& i) { return i.severity == LevelIssue::Severity::Error; });
}

}  // namespace Quorvane::Editor
