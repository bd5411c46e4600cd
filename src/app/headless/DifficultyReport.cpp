/*
 * Turns win rates and moves left into printed lines and a chart, either from games played now or
 * from a table measured earlier. For a fresh measurement, ReadPlan pairs each level document with
 * its band from the curve, Measure plays one bot's batch on it, and the figures collect in a
 * ReportMeasurement. The table path gets the same structure from ReadDifficultyTable, so both end
 * in Report, which prints, draws and picks the exit status. Reading failures travel as text in
 * ReportMeasurement::error, which has to be tested before the levels are used.
 */
#include "app/headless/DifficultyReport.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/headless/Bot.h"
#include "app/headless/BotRuns.h"
#include "app/headless/DifficultyTable.h"
#include "app/headless/HeadlessRun.h"
#include "board/document/LevelDocument.h"
#include "engine/Resources.h"

namespace Quorvane::App {
namespace {

// A level between reading and playing: ReadPlan fills the number and band in the figures, and
// MeasureDifficulty adds the bots' summaries later. The document is kept beside them because both
// bots play from it.
struct PlannedLevel {
    LevelFigures figures;
    PacketGameInfo document;
};

// The curve names each level's band; the levels are the game's own documents.
std::optional<std::vector<PlannedLevel>> ReadPlan(std::string& error) {
    const std::optional<Curve> curve = ReadCurve(error);
    if (!curve) return std::nullopt;
    std::vector<PlannedLevel> plan;
    for (std::size_t i = 0; i < curve->levels.size(); ++i) {
        // A level's number is its place in the curve's list plus one, so the first entry, index 0,
        // is level 1 with the document LevelJson/1.
        const int32_t gid = static_cast<int32_t>(i) + 1;
        const auto band = curve->bands.find(curve->levels[i]);
        if (band == curve->bands.end()) {
            error = "levels/curve.json: level " + std::to_string(gid) + " names no band with \"low\" and \"high\"";
            return std::nullopt;
        }
        const std::string path = "LevelJson/" + std::to_string(gid);
        const std::optional<std::string> document = Resources::LoadText(path);
        if (!document) {
            error = "the curve plans level " + std::to_string(gid) + ", which has no document " + path;
            return std::nullopt;
        }
        // Every document is parsed before the first game is played, so a bad last level stops the
        // report at once rather than after the long measurement of the others.
        LevelDocumentResult read = ParseLevelDocument(*document);
        if (!read) {
            error = path + ": " + read.Error().ToString();
            return std::nullopt;
        }
        PlannedLevel level;
        level.figures.level = gid;
        level.figures.band = band->first;
        level.figures.low = band->second.low;
        level.figures.high = band->second.high;
        level.document = std::move(read).Value().info;
        plan.push_back(std::move(level));
    }
    return plan;
}

// Plays one bot's batch on one level. The clock runs around the whole batch, including the
// starting of the workers, so the seconds given to Summarize are the batch's and not a sum over
// games.
BotSummary Measure(const PacketGameInfo& level, BotStrategy bot, const ReportPlan& plan) {
    const auto start = std::chrono::steady_clock::now();
    // Both bots get the same seeds, firstSeed to firstSeed + runs - 1, so their win rates compare
    // like with like. The lambda runs in the worker processes, and its references hold because the
    // results are collected before this function returns.
    const std::vector<GameResult> results = RunInWorkers(
        plan.runs, plan.jobs, plan.firstSeed, [&](uint64_t seed) { return PlayBotGame(level, bot, seed); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Workers beyond the number of games would have nothing to play: 6 jobs for 4 runs count as 4.
    // std::clamp needs its lower bound not above the upper one, so plan.runs must be at least 1.
    return Summarize(results, seconds, std::clamp(plan.jobs, 1, plan.runs));
}

// Takes a share from 0 to 1 and rounds to the nearest whole per cent: 0.456 becomes 45.6 and
// prints as "46 %".
std::string Percent(double rate) {
    return std::to_string(static_cast<int>(std::lround(rate * 100))) + " %";
}

// Prints each level's figures and draws the chart (RunDifficultyReport's statuses).
int Report(const ReportMeasurement& measured, const ReportPlan& plan, const std::filesystem::path& file,
           DrawChart draw, std::ostream& out, std::ostream& err) {
    // Summed over both bots and all levels. Figures read from a table carry no errors, so there it
    // stays 0.
    int32_t failed = 0;
    for (const LevelFigures& level : measured.levels) {
        const Distribution& left = level.smart.movesLeftOnWins;
        out << "level " << level.level << " (" << level.band << ' ' << level.low << "-" << level.high
            << " %): greedy " << Percent(level.greedy.winRate) << ", smart " << Percent(level.smart.winRate);
        // Without a win the percentiles are still their initial zeros, which would read as wins
        // with no moves left.
        if (level.smart.anyWin)
            out << ", moves left on smart's wins " << left.p10 << '/' << left.p50 << '/' << left.p90;
        out << '\n';
        for (const BotSummary* summary : {&level.greedy, &level.smart}) {
            failed += summary->errors;
            for (const std::string& text : summary->errorTexts)
                err << "match3: level " << level.level << ": " << text << '\n';
        }
    }
    std::string error;
    // Drawing comes before the check for failed games, so a few failures still leave a picture to
    // look at. A null draw is caught first and gets its own reason, since nothing has filled in
    // `error`.
    if (!draw || !draw(measured.levels, plan, file, error)) {
        if (!draw) error = "nothing here draws the chart";
        err << "match3: cannot write the report " << file.string() << ": " << error << '\n';
        return 1;
    }
    if (failed > 0) {
        err << "match3: " << failed << " games could not be played to their end\n";
        return 1;
    }
    return 0;
}

}  // namespace

std::optional<Curve> ReadCurve(std::string& error) {
    const std::optional<std::string> text = Resources::LoadText("levels/curve.json");
    if (!text) {
        error = "the difficulty plan levels/curve.json is not among the game's content";
        return std::nullopt;
    }
    // With exceptions switched off, malformed text gives a discarded value. That is not an object,
    // so it is refused by the same check as a wrong layout.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object() || !json.contains("bands") || !json["bands"].is_object() ||
        !json.contains("levels") || !json["levels"].is_array() || json["levels"].empty()) {
        error = "levels/curve.json has no \"bands\" object and \"levels\" list";
        return std::nullopt;
    }
    Curve curve;
    // A band without both numbers is left out: the level that names it is refused by name.
    for (const auto& [name, band] : json["bands"].items())
        if (band.is_object() && band.contains("low") && band["low"].is_number() && band.contains("high") &&
            band["high"].is_number())
            curve.bands[name] = Band{band["low"].get<double>(), band["high"].get<double>()};
    // A name that is not a string still takes up its place in the list. Skipping it would shift
    // every later level to the wrong number.
    for (const nlohmann::json& name : json["levels"])
        curve.levels.push_back(name.is_string() ? name.get<std::string>() : "");
    return curve;
}

ReportMeasurement MeasureDifficulty(const ReportPlan& plan, std::ostream& progress) {
    ReportMeasurement measured;
    // ReadPlan writes its reason straight into the result, so the early return below hands back
    // the error with no levels.
    std::optional<std::vector<PlannedLevel>> levels = ReadPlan(measured.error);
    if (!levels) return measured;
    const std::size_t count = levels->size();
    for (PlannedLevel& level : *levels) {
        LevelFigures& figures = level.figures;
        figures.greedy = Measure(level.document, BotStrategy::Greedy, plan);
        figures.smart = Measure(level.document, BotStrategy::Smart, plan);
        progress << "report: level " << figures.level << " of " << count << ": greedy "
                 << Percent(figures.greedy.winRate) << ", smart " << Percent(figures.smart.winRate) << '\n';
        progress.flush();
        // The figures are moved out of the plan, so nothing may read this level's entry after this
        // point.
        measured.levels.push_back(std::move(figures));
    }
    return measured;
}

int RunDifficultyReport(const std::filesystem::path& file, const ReportPlan& plan, DrawChart draw,
                        std::ostream& out, std::ostream& err) {
    // Progress goes to the error stream, which keeps `out` to the report's own lines.
    const ReportMeasurement measured = MeasureDifficulty(plan, err);
    if (!measured.error.empty()) {
        err << "match3: " << measured.error << '\n';
        return 2;
    }
    return Report(measured, plan, file, draw, out, err);
}

int RunTableReport(const std::filesystem::path& file, const std::filesystem::path& table, DrawChart draw,
                   std::ostream& out, std::ostream& err) {
    const TableRead read = ReadDifficultyTable(table);
    if (!read.measured.error.empty()) {
        err << "match3: --table " << table.string() << ": " << read.measured.error << '\n';
        return 2;
    }
    // The plan comes from the table rather than the command line, so the chart is drawn with the
    // runs and first seed the figures were measured with.
    return Report(read.measured, read.plan, file, draw, out, err);
}

}  // namespace Quorvane::App
