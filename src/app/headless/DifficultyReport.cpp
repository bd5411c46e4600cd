/*
 * Measures two bots on every planned level and reports the outcome as text lines and a chart.
 * ReadPlan loads the curve and all level documents before the first game, so a broken plan is
 * noticed before any time goes into playing. MeasureDifficulty then takes level after level
 * through Measure, which plays one bot's batch in worker processes and summarizes it.
 * RunDifficultyReport prints those figures, passes them to the drawing callback and picks the exit
 * status.
 */
#include "app/headless/DifficultyReport.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/headless/Bot.h"
#include "app/headless/BotRuns.h"
#include "app/headless/HeadlessRun.h"
#include "board/document/LevelDocument.h"
#include "engine/Resources.h"

namespace Quorvane::App {
namespace {

// The figures are handed on to the report once measured; the document is needed only to play the
// level.
struct PlannedLevel {
    LevelFigures figures;
    PacketGameInfo document;
};

// The curve names each level's band; the levels are the game's own documents.
std::optional<std::vector<PlannedLevel>> ReadPlan(std::string& error) {
    const std::optional<std::string> text = Resources::LoadText("levels/curve.json");
    if (!text) {
        error = "the difficulty plan levels/curve.json is not among the game's content";
        return std::nullopt;
    }
    // With exceptions turned off, malformed JSON parses to a discarded value, which is not an
    // object and so ends in the refusal below.
    const nlohmann::json curve = nlohmann::json::parse(*text, nullptr, false);
    if (!curve.is_object() || !curve.contains("bands") || !curve["bands"].is_object() ||
        !curve.contains("levels") || !curve["levels"].is_array() || curve["levels"].empty()) {
        error = "levels/curve.json has no \"bands\" object and \"levels\" list";
        return std::nullopt;
    }
    std::vector<PlannedLevel> plan;
    for (std::size_t i = 0; i < curve["levels"].size(); ++i) {
        // A level's number is its place in the list, counted from 1.
        const int32_t gid = static_cast<int32_t>(i) + 1;
        const nlohmann::json& name = curve["levels"][i];
        // The string test comes first because get<std::string>() throws on any other type. The
        // pointer refers into `curve`, which outlives the loop, and is null for an unknown band.
        const nlohmann::json* band = name.is_string() && curve["bands"].contains(name.get<std::string>())
                                         ? &curve["bands"][name.get<std::string>()]
                                         : nullptr;
        if (!band || !band->is_object() || !(*band)["low"].is_number() || !(*band)["high"].is_number()) {
            error = "levels/curve.json: level " + std::to_string(gid) + " names no band with \"low\" and \"high\"";
            return std::nullopt;
        }
        const std::string path = "LevelJson/" + std::to_string(gid);
        const std::optional<std::string> document = Resources::LoadText(path);
        if (!document) {
            error = "the curve plans level " + std::to_string(gid) + ", which has no document " + path;
            return std::nullopt;
        }
        // A single unreadable document refuses the whole plan, with its path in the error.
        LevelDocumentResult read = ParseLevelDocument(*document);
        if (!read) {
            error = path + ": " + read.Error().ToString();
            return std::nullopt;
        }
        PlannedLevel level;
        level.figures.level = gid;
        level.figures.band = name.get<std::string>();
        level.figures.low = (*band)["low"].get<double>();
        level.figures.high = (*band)["high"].get<double>();
        level.document = std::move(read).Value().info;
        plan.push_back(std::move(level));
    }
    return plan;
}

// Both bots get the same runs and first seed from the plan, so their win rates compare like with
// like. The lambda may capture by reference because RunInWorkers waits for its workers before it
// returns.
BotSummary Measure(const PacketGameInfo& level, BotStrategy bot, const ReportPlan& plan) {
    // A steady clock is used because changes to the system time do not affect it.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<GameResult> results = RunInWorkers(
        plan.runs, plan.jobs, plan.firstSeed, [&](uint64_t seed) { return PlayBotGame(level, bot, seed); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Limits the jobs as RunInWorkers does, so the summary names the workers really used: 8 jobs
    // for 3 runs count as 3.
    return Summarize(results, seconds, std::clamp(plan.jobs, 1, plan.runs));
}

// Takes a fraction, not a percentage: 0.456 becomes "46 %".
std::string Percent(double rate) {
    return std::to_string(static_cast<int>(std::lround(rate * 100))) + " %";
}

}  // namespace

ReportMeasurement MeasureDifficulty(const ReportPlan& plan, std::ostream& progress) {
    ReportMeasurement measured;
    std::optional<std::vector<PlannedLevel>> levels = ReadPlan(measured.error);
    // ReadPlan has already put its reason into `measured.error`, and the list of levels stays
    // empty.
    if (!levels) return measured;
    const std::size_t count = levels->size();
    for (PlannedLevel& level : *levels) {
        LevelFigures& figures = level.figures;
        figures.greedy = Measure(level.document, BotStrategy::Greedy, plan);
        figures.smart = Measure(level.document, BotStrategy::Smart, plan);
        progress << "report: level " << figures.level << " of " << count << ": greedy "
                 << Percent(figures.greedy.winRate) << ", smart " << Percent(figures.smart.winRate) << '\n';
        // Flushed so that the line is seen before the next level's games, which may take a while.
        progress.flush();
        // The figures are moved out last, after the progress line has read them.
        measured.levels.push_back(std::move(figures));
    }
    return measured;
}

int RunDifficultyReport(const std::filesystem::path& file, const ReportPlan& plan, DrawChart draw,
                        std::ostream& out, std::ostream& err) {
    // Progress goes to `err`, which leaves `out` with the result lines alone.
    const ReportMeasurement measured = MeasureDifficulty(plan, err);
    if (!measured.error.empty()) {
        err << "match3: " << measured.error << '\n';
        return 2;
    }
    // Adds up the failed games of both bots over all levels.
    int32_t failed = 0;
    for (const LevelFigures& level : measured.levels) {
        const Distribution& left = level.smart.movesLeftOnWins;
        out << "level " << level.level << " (" << level.band << ' ' << level.low << "-" << level.high
            << " %): greedy " << Percent(level.greedy.winRate) << ", smart " << Percent(level.smart.winRate);
        // Without a win the percentiles are only zeros from an empty list, so they are not
        // printed.
        if (level.smart.anyWin) out << ", moves left on smart's wins " << left.p10 << '/' << left.p50 << '/' << left.p90;
        out << '\n';
        for (const BotSummary* summary : {&level.greedy, &level.smart}) {
            failed += summary->errors;
            for (const std::string& text : summary->errorTexts)
                err << "match3: level " << level.level << ": " << text << '\n';
        }
    }
    std::string error;
    // A null `draw` is reported like a failed drawing. Drawing comes before the check for failed
    // games, so those cost the exit status but not the picture.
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

}  // namespace Quorvane::App
