#pragma once
// The difficulty report's picture, drawn with cairo: above, each bot's win rate per level over
// the planned bands; below, the moves left on their wins (10th to 90th percentile, a tick at the
// median). The drawing is the window library's (app/window/DifficultyChart.cpp): a headless run
// reaches it through WindowLibrary::drawDifficultyChart.
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/DifficultyReport.h"

namespace Quorvane::App {

inline constexpr int kChartWidth = 1600;
inline constexpr int kChartHeight = 1000;

// Writes the chart as a PNG file; false, with the reason in `error`, when it cannot.
bool DrawDifficultyChart(const std::vector<LevelFigures>& levels, const ReportPlan& plan,
                         const std::filesystem::path& file, std::string& error);

}  // namespace Quorvane::App
