#pragma once
// The difficulty report: every level of the game played by the greedy and the smart bot over the
// same seeds as the difficulty table (tools/levels/measure.py), and a chart of what they did.
//
//   match3 --headless --report docs/difficulty.png --jobs 6     (300 games a bot and level)
//
// The games are measured anew on every run, never read from the table, so the chart shows what
// the bots do with the levels and rules of this build; with the same seeds it shows the table's
// figures. With `--table FILE` it plays nothing and draws a table measured elsewhere (a campaign
// on a cluster, tools/levels/measure.py --out FILE):
//
//   match3 --headless --report difficulty.png --table campaign.json
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless/BotStatistics.h"

namespace Quorvane::App {

inline constexpr int32_t kReportRuns = 300;  // the difficulty table's seed count
inline constexpr uint64_t kReportFirstSeed = 1;

struct ReportPlan {
    int32_t runs = kReportRuns;
    int32_t jobs = 1;
    uint64_t firstSeed = kReportFirstSeed;
};

// One level's planned band and the two bots' summaries on it.
struct LevelFigures {
    int32_t level = 0;
    std::string band;  // the band's name in data/levels/curve.json
    double low = 0, high = 100;  // the band, in per cent of the smart bot's games won
    BotSummary greedy, smart;
};

// The difficulty plan of the game's content, levels/curve.json: each band's share of the smart
// bot's games won (per cent), and the band each level is meant to lie in (by name, level 1 first).
struct Band {
    double low = 0, high = 100;
};
struct Curve {
    std::map<std::string, Band> bands;  // only those with both numbers
    std::vector<std::string> levels;
};
// Empty, with the reason in `error`, when the curve is missing or has no bands and levels.
std::optional<Curve> ReadCurve(std::string& error);

struct ReportMeasurement {
    std::vector<LevelFigures> levels;
    std::string error;  // not empty: the curve or a level could not be read, nothing was played
};

// Plays every level the curve plans (the game's own documents, LevelJson/<n>) with both bots on
// `plan.jobs` workers, with a line on `progress` after each level.
ReportMeasurement MeasureDifficulty(const ReportPlan& plan, std::ostream& progress);

// --report FILE: measures, prints one line a level on `out` and draws the chart into FILE with
// `draw`.
// 0 when every game was played and the picture written; 1 when games failed (the picture is still
// drawn) or the picture could not be written; 2 when the levels could not be read.
// `draw` is the chart's drawing (DifficultyChart.h).
using DrawChart = bool (*)(const std::vector<LevelFigures>& levels, const ReportPlan& plan,
                           const std::filesystem::path& file, std::string& error);
int RunDifficultyReport(const std::filesystem::path& file, const ReportPlan& plan, DrawChart draw,
                        std::ostream& out, std::ostream& err);
// --report FILE --table TABLE: the same lines and chart from the figures of a difficulty table
// (DifficultyTable.h) instead of games played now; 2 when the table cannot be read.
int RunTableReport(const std::filesystem::path& file, const std::filesystem::path& table, DrawChart draw,
                   std::ostream& out, std::ostream& err);

}  // namespace Quorvane::App
