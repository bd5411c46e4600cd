/*
 * Checks the options of a run of one level and then takes one of two paths. With a run count,
 * worker processes play that many bot games and their results are printed as single lines or as
 * one summary. Without one, the settings of a single run are filled in and handed to PlayHeadless,
 * with the trace going where the options say. Refused input returns 2 before anything is played,
 * while a failed game or an output that cannot be written returns 1.
 */
#include "app/headless/HeadlessMain.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/headless/BotRuns.h"
#include "app/headless/BotStatistics.h"
#include "app/headless/HeadlessRun.h"
#include "app/headless/Script.h"
#include "app/headless/TraceOutput.h"
#include "board/Board.h"
#include "board/document/BoardDataParser.h"

namespace Quorvane::App {

int RunHeadlessMain(const CommandLine& options, const PacketGameInfo& level, std::istream& in,
                    std::ostream& out, std::ostream& err,
                    std::function<std::unique_ptr<HeadlessBackend>()> makeBackend,
                    std::function<bool()> beforeShutdown) {
    // Returns the exit status along with printing the message, so each check can refuse in a
    // single return statement.
    auto refuse = [&err](const std::string& message) {
        err << "match3: " << message << '\n';
        return 2;
    };
    std::optional<BotStrategy> bot;
    if (!options.bot.empty()) {
        bot = ParseBotStrategy(options.bot);
        if (!bot) return refuse("--bot needs random, greedy or smart, not \"" + options.bot + "\"");
        if (!options.script.empty()) return refuse("--bot and --script cannot be given together");
    }
    if (options.runs > 0 && !bot) return refuse("--runs needs --bot");

    std::optional<Script> script;
    if (!options.script.empty()) {
        ScriptRead read = ReadScript(options.script, in);
        if (!read.script) return refuse(read.refusal);
        // A level on its own reads no player record: a recording of the whole game is not for it.
        for (const ScriptCommand& c : read.script->commands)
            if (c.kind == ScriptCommand::Kind::Player || c.kind == ScriptCommand::Kind::Language)
                return refuse(ScriptError{c.line, "a recording of the whole game; replay it without --level"}.ToString());
        // The board is parsed here just for its column count, so a position outside the board is
        // refused with its line before the run instead of in the middle of it.
        const BoardLayout layout = ParseBoardData(level.board_data);
        if (std::optional<ScriptError> off = CheckPositions(*read.script, layout.columns, Board::height))
            return refuse(off->ToString());
        script = std::move(read.script);
    }
    // This has to follow the reading of the script, which may name a seed. With --seed 7 and a
    // script that names 9 the run plays 7; without --seed it plays 9.
    const uint64_t seed = SeedToPlay(options.seed, script ? &*script : nullptr);

    if (options.runs > 0) {
        const auto start = std::chrono::steady_clock::now();
        // The check of --runs above ensures that bot holds a strategy here, so it is dereferenced
        // without another test.
        const std::vector<GameResult> results = RunInWorkers(
            options.runs, options.jobs, seed, [&](uint64_t s) { return PlayBotGame(level, *bot, s); });
        if (options.games) {
            bool failed = false;
            for (const GameResult& result : results) {
                out << EncodeGameResult(result) << '\n';
                // One failed game does not stop the listing: the remaining games are still written
                // and only the exit status changes.
                failed = failed || !result.error.empty();
            }
            // Flushed before the test, because a write error may show only when the buffered text
            // goes out.
            out.flush();
            if (!out) {
                err << "match3: could not write the games to standard output\n";
                return 1;
            }
            return failed ? 1 : 0;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The summary names the workers that could be of use: 8 jobs for 3 runs count as 3, and 0
        // jobs count as 1. The upper bound is at least 1 because this branch needs runs above 0,
        // as std::clamp requires.
        const BotSummary summary = Summarize(results, seconds, std::clamp(options.jobs, 1, options.runs));
        out << SummaryRecord(summary).dump() << '\n';
        out.flush();
        if (!out) {
            err << "match3: could not write the summary to standard output\n";
            return 1;
        }
        return summary.errors > 0 ? 1 : 0;
    }

    HeadlessRunSettings settings;
    settings.level = level;
    settings.seed = seed;
    settings.bot = bot;
    settings.script = std::move(script);
    settings.makeBackend = std::move(makeBackend);
    settings.beforeShutdown = std::move(beforeShutdown);
    // The settings take their stream from this object, so it has to outlive PlayHeadless.
    TraceOutput trace;
    if (!trace.Open(options.trace, out)) return refuse("cannot write the trace " + options.trace);
    settings.trace = trace.stream();
    const HeadlessRunReport report = PlayHeadless(settings);
    if (report.exitStatus != 0) err << "match3: " << report.error << '\n';
    // The trace is finished after a failed run too, and an error in writing it returns 1 whatever
    // the run's own status was.
    if (!trace.Finish(err)) return 1;
    return report.exitStatus;
}

}  // namespace Quorvane::App
