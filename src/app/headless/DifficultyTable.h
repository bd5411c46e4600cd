#pragma once
// The difficulty table read back for the report's chart: the figures tools/levels/measure.py
// wrote (data/levels/difficulty.json, or a campaign's table written elsewhere with --out), each
// level's band taken from the game's curve, so a campaign played on other machines ends in the
// same picture as one played here.
#include <filesystem>

#include "app/headless/DifficultyReport.h"

namespace Quorvane::App {

struct TableRead {
    ReportMeasurement measured;  // measured.error: why the table cannot be drawn (nothing else is set)
    ReportPlan plan;             // the table's seeds: "runs" games a bot from "first"
};

// {"runs": N, "first": S, "levels": [{"level": n, "band": name, "greedy": {...}, "smart": {...}}, ...]}
// with each bot's "runs", "wins" and "movesLeftOnWins" ({"p10", "p50", "p90"} or null); the other
// figures are the designers' and not drawn.
TableRead ReadDifficultyTable(const std::filesystem::path& file);

}  // namespace Quorvane::App
