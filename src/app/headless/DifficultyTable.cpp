/*
 * Reads a table of measured bot games from JSON and checks it strictly before anything is drawn.
 * ReadDifficultyTable checks the frame and takes the runs and first seed, looks up each level's
 * band in the game's curve, and has ReadBot check and copy each bot's figures. The first problem
 * ends the reading with a text in measured.error, so a caller tests that before using the levels.
 */
#include "app/headless/DifficultyTable.h"

#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

namespace Quorvane::App {
namespace {

using nlohmann::json;

// Accepts whole numbers from 0 to 2147483647, so a later get<int32_t>() cannot cut a value short.
// 2147483648, -1 and 3.0 are all refused, the last because JSON reads it as a floating-point
// number.
bool IsCount(const json& value) {
    return value.is_number_integer() && value.get<int64_t>() >= 0 &&
           value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
}

// One bot's figures on one level; an empty string when they read well, else what is wrong.
std::string ReadBot(const json& entry, const char* bot, int32_t runs, BotSummary& out) {
    const std::string name = std::string("\"") + bot + "\"";
    if (!entry.contains(bot) || !entry[bot].is_object()) return "no " + name + " figures";
    const json& figures = entry[bot];
    // Key presence is tested before each lookup, because operator[] on a const json must not be
    // given a missing key. The caller has made sure that runs is at least 1, which the division
    // below relies on.
    if (!figures.contains("runs") || !IsCount(figures["runs"]) || figures["runs"].get<int32_t>() != runs)
        return name + " has no \"runs\" of the table's " + std::to_string(runs);
    if (!figures.contains("wins") || !IsCount(figures["wins"]) || figures["wins"].get<int32_t>() > runs)
        return name + " has no \"wins\" from 0 to its runs";
    out.runs = runs;
    out.wins = figures["wins"].get<int32_t>();
    // From the counts rather than the table's rounded "winRate": what the games themselves give.
    out.winRate = static_cast<double>(out.wins) / runs;
    // Marks that there were losses, though the goals left on them are not read here and keep their
    // defaults.
    out.anyLoss = out.wins < runs;
    const json* left = figures.contains("movesLeftOnWins") ? &figures["movesLeftOnWins"] : nullptr;
    if (!left || !(left->is_null() || left->is_object()))
        return name + " has no \"movesLeftOnWins\" (null without wins)";
    // Two yes-or-no answers are compared: null with 5 wins is refused, and so is an object with 0
    // wins. Past this line an object means at least one win, so anyWin can be set with it.
    if (left->is_null() != (out.wins == 0))
        return name + "'s \"movesLeftOnWins\" is null exactly when it won nothing";
    if (left->is_object()) {
        for (const char* p : {"p10", "p50", "p90"})
            if (!left->contains(p) || !IsCount((*left)[p]))
                return name + "'s \"movesLeftOnWins\" has no \"" + p + "\"";
        out.anyWin = true;
        out.movesLeftOnWins.p10 = (*left)["p10"].get<int32_t>();
        out.movesLeftOnWins.p50 = (*left)["p50"].get<int32_t>();
        out.movesLeftOnWins.p90 = (*left)["p90"].get<int32_t>();
    }
    return {};
}

}  // namespace

TableRead ReadDifficultyTable(const std::filesystem::path& file) {
    TableRead read;
    // A reference into the result, so each early `return read` carries the reason along.
    std::string& error = read.measured.error;
    std::ifstream in(file);
    if (!in) {
        error = "cannot be read";
        return read;
    }
    const json table = json::parse(in, nullptr, false);
    // JSON whole numbers without a minus sign are stored as unsigned, so "first" may use the full
    // 64-bit seed range, while -1 or 1.0 is refused.
    if (!table.is_object() || !table.contains("runs") || !IsCount(table["runs"]) ||
        table["runs"].get<int32_t>() < 1 || !table.contains("first") ||
        !table["first"].is_number_unsigned() || !table.contains("levels") || !table["levels"].is_array() ||
        table["levels"].empty()) {
        error = "is not a difficulty table (\"runs\", \"first\" and a list of \"levels\")";
        return read;
    }
    const std::optional<Curve> curve = ReadCurve(error);
    if (!curve) return read;
    read.plan.runs = table["runs"].get<int32_t>();
    read.plan.firstSeed = table["first"].get<uint64_t>();
    // Collected apart and handed over at the end, so a table that fails at its tenth level does
    // not return the nine before it.
    std::vector<LevelFigures> levels;
    for (std::size_t i = 0; i < table["levels"].size(); ++i) {
        const json& entry = table["levels"][i];
        const std::string where = "the levels' entry " + std::to_string(i + 1);
        if (!entry.is_object() || !entry.contains("level") || !IsCount(entry["level"]) ||
            entry["level"].get<int32_t>() < 1) {
            error = where + " has no \"level\" number";
            return read;
        }
        LevelFigures figures;
        // The number comes from the entry and not from its position, so a table may hold a part of
        // the levels.
        figures.level = entry["level"].get<int32_t>();
        const std::string level = "level " + std::to_string(figures.level);
        // The table supplies just the band's name and the limits come from the curve. A missing
        // name, one that is not a string and an unknown one all end as end() and share one
        // refusal.
        const auto band = entry.contains("band") && entry["band"].is_string()
                              ? curve->bands.find(entry["band"].get<std::string>())
                              : curve->bands.end();
        if (band == curve->bands.end()) {
            error = level + " names no band of levels/curve.json";
            return read;
        }
        figures.band = band->first;
        figures.low = band->second.low;
        figures.high = band->second.high;
        // The pointers lead into `figures`, so both bots must be read before it is moved into the
        // list below.
        for (auto [bot, summary] :
             {std::pair{"greedy", &figures.greedy}, std::pair{"smart", &figures.smart}}) {
            if (std::string wrong = ReadBot(entry, bot, read.plan.runs, *summary); !wrong.empty()) {
                error = level + ": " + wrong;
                return read;
            }
        }
        levels.push_back(std::move(figures));
    }
    read.measured.levels = std::move(levels);
    return read;
}

}  // namespace Quorvane::App
