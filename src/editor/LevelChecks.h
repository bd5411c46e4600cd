#pragma once
// The checks the editor runs on every change. The errors and the first warnings are every fault the
// game's own reader finds (a level with any error never starts; a warning is a lenient reading the
// game accepts); the other warnings are levels the game plays but a designer would not want: goals nothing counts down, toy mice with nowhere to go, more to
// collect than the board holds, a board nothing refills. Each names the cells it is about.
#include <string>
#include <vector>

#include "editor/LevelModel.h"

namespace Quorvane::Editor {

struct LevelIssue {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Warning;
    std::string message;
    std::vector<DocPos> cells;  // the cells to highlight (may be none)
};

std::vector<LevelIssue> CheckLevel(const LevelModel& model);
bool HasError(const std::vector<LevelIssue>& issues);

}  // namespace Quorvane::Editor
