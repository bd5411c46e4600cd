/*
 * Turns the argument list into either one filled options record or one line saying why it was
 * refused. The parser goes through the arguments once from left to right, and an option that takes
 * a value moves the shared index past that value. A bad value or an unknown option ends the parse
 * at once, so a caller sees the first fault. Checks that involve two options wait until the walk
 * is over, so they hold in whatever order the options were typed.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

namespace Quorvane::App {
namespace {

// "WxH" with both sides whole numbers from 1 to kMaxScreenSide.
std::optional<Size2i> ParseScreenSize(std::string_view text) {
    // The split is at the first x. In "800x600x2" the height part is "600x2", which the number
    // check below refuses.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    // from_chars stops at the first character it can't use and still reports success, so the end
    // pointer has to be compared too: "84a" would otherwise pass as 84. It takes no leading space
    // or plus sign. A minus sign is parsed and then fails the range check, and a number too large
    // for int comes back as an error.
    auto side = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        if (value < 1 || value > kMaxScreenSide) return std::nullopt;
        return value;
    };
    // With the x at the very end, as in "844x", x + 1 equals the length. substr allows that and
    // gives an empty view, which side() refuses.
    const std::optional<int> width = side(text.substr(0, x)), height = side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return Size2i{*width, *height};
}

}  // namespace

// Starts at 1 because argv[0] is the program itself. When an option with one value is repeated,
// the later value replaces the earlier one, while the files of --check-level add up. Asking for
// help or the version doesn't cut the parse short, so a bad argument after --help is still
// refused.
CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    CommandLine options;
    // A refusal has no options and a success has an empty message, so callers can tell the two
    // apart by whether options is set.
    auto fail = [](std::string message) { return CommandLineResult{std::nullopt, std::move(message)}; };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The value after an option, or nothing when the arguments end there.
        auto value = [&]() -> std::optional<std::string_view> {
            // At the end of the list the index stays where it is. Otherwise it moves onto the
            // value, and the loop's own step then goes on to the next option. The value's look
            // isn't examined: in "--level --seed" the word "--seed" becomes the file name.
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--showcase") {
            options.showcase = true;
        } else if (arg == "--dev") {
            options.dev = true;
        } else if (arg == "--games") {
            options.games = true;
        } else if (arg == "--frames") {
            auto text = value();
            if (!text) return fail("--frames needs a number of frames");
            int frames = 0;
            auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), frames);
            // Zero frames is accepted. Negative numbers are refused because -1 in this field
            // already means that no number was given.
            if (ec != std::errc() || end != text->data() + text->size() || frames < 0)
                return fail("--frames needs a number of frames, not \"" + std::string(*text) + "\"");
            options.frames = frames;
        } else if (arg == "--level") {
            auto file = value();
            if (!file || file->empty()) return fail("--level needs a level file");
            options.level = std::string(*file);
        } else if (arg == "--seed") {
            auto text = value();
            if (!text) return fail("--seed needs a number");
            uint64_t seed = 0;
            auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), seed);
            // The unsigned parse refuses a minus sign and anything above 18446744073709551615.
            // Zero is an ordinary seed, distinct from none, because the field is optional.
            if (ec != std::errc() || end != text->data() + text->size())
                return fail("--seed needs a number, not \"" + std::string(*text) + "\"");
            options.seed = seed;
        } else if (arg == "--script" || arg == "--trace" || arg == "--bot") {
            auto text = value();
            // An empty value is refused because an empty string in these fields means the option
            // wasn't given. The text is otherwise stored as typed: a bot's name isn't compared
            // with the known bots here, and "-" passes through for whoever opens the stream.
            if (!text || text->empty()) return fail(std::string(arg) + " needs a value");
            std::string& field = arg == "--script"  ? options.script
                                 : arg == "--trace" ? options.trace
                                                    : options.bot;
            field = std::string(*text);
        } else if (arg == "--runs" || arg == "--jobs") {
            auto text = value();
            // Zero stands for every kind of bad count, so a missing value, stray text and overflow
            // all end in the one message below.
            int count = 0;
            if (text) {
                auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), count);
                // The reset matters for input such as "8x", where from_chars has already stored 8
                // before it stopped.
                if (ec != std::errc() || end != text->data() + text->size()) count = 0;
            }
            if (count < 1) return fail(std::string(arg) + " needs a number of at least 1");
            // The bounds are inclusive: 100000 runs pass and 100001 are refused, with the limit
            // named in the message.
            const int most = arg == "--runs" ? kMaxRuns : kMaxJobs;
            if (count > most) return fail(std::string(arg) + " may be at most " + std::to_string(most));
            (arg == "--runs" ? options.runs : options.jobs) = count;
        } else if (arg == "--edit") {
            auto file = value();
            if (!file || file->empty()) return fail("--edit needs a level file");
            options.edit = std::string(*file);
        } else if (arg == "--record") {
            auto file = value();
            if (!file || file->empty()) return fail("--record needs a file name");
            options.record = std::string(*file);
        } else if (arg == "--check-level") {
            // Every argument up to the next option is a file.
            while (i + 1 < argc && std::string_view(argv[i + 1]).rfind("--", 0) != 0)
                options.checkLevels.emplace_back(argv[++i]);
            // Reached with an empty list when no file follows, as in "--check-level --dev". Only a
            // double dash ends the list, so "-h" after it is taken as a file.
            if (options.checkLevels.empty()) return fail("--check-level needs at least one level file");
        } else if (arg == "--data-home") {
            auto dir = value();
            if (!dir || dir->empty()) return fail("--data-home needs a folder");
            options.dataHome = std::string(*dir);
        } else if (arg == "--level-server") {
            auto url = value();
            if (!url || url->empty()) return fail("--level-server needs the server's address");
            options.levelServer = std::string(*url);
        } else if (arg == "--content-server") {
            auto url = value();
            if (!url || url->empty()) return fail("--content-server needs the server's address");
            options.contentServer = std::string(*url);
        } else if (arg == "--lang") {
            auto text = value();
            // The match is exact, so "KO" or "en-US" is refused.
            if (!text || (*text != "ko" && *text != "en")) return fail("--lang needs ko or en");
            options.lang = std::string(*text);
        } else if (arg == "--report") {
            auto file = value();
            if (!file || file->empty()) return fail("--report needs a file name");
            options.report = std::string(*file);
        } else if (arg == "--table") {
            auto file = value();
            if (!file || file->empty()) return fail("--table needs a file name");
            options.table = std::string(*file);
        } else if (arg == "--screenshot") {
            auto file = value();
            if (!file || file->empty()) return fail("--screenshot needs a file name");
            options.screenshot = std::string(*file);
        } else if (arg == "--screen") {
            auto text = value();
            if (!text) return fail("--screen needs a size such as 844x390");
            // The parsed size goes straight into the field. An empty result can only mean a
            // refusal here, since a missing value has returned already.
            options.screen = ParseScreenSize(*text);
            if (!options.screen)
                return fail("--screen needs a size such as 844x390 (each side 1 to " + std::to_string(kMaxScreenSide) +
                            "), not \"" + std::string(*text) + "\"");
        } else {
            // Whole arguments are compared, so "--frames=5" ends up here, and so does a bare file
            // name with no option before it.
            return fail("unknown option \"" + std::string(arg) + "\"");
        }
    }
    // Options that ask for two different runs at once are refused rather than half ignored.
    if (!options.level.empty() && options.showcase) return fail("--level and --showcase are two different runs");
    // Both options open a level document, one to play it and the other to change it, so neither
    // could sensibly win.
    if (!options.level.empty() && !options.edit.empty())
        return fail("--level and --edit are two different runs (--edit FILE opens the level itself)");
    // The parser refuses a count below 1, so a zero in runs can only mean that --runs was not
    // given.
    if (options.games && options.runs == 0) return fail("--games needs --runs (the games it lists)");
    // One job is the default, so an explicit "--jobs 1" can't be told from no option and passes
    // without --runs.
    if (options.jobs != 1 && options.runs == 0 && options.report.empty())
        return fail("--jobs needs --runs or --report (the games it spreads over its workers)");
    if (!options.table.empty() && options.report.empty())
        return fail("--table needs --report (it draws that table's chart)");
    // A chart drawn from a finished table plays no games, so these settings would have no effect.
    // "--seed 0" is refused too, because the test asks whether a seed is present and not what it
    // is.
    if (!options.table.empty() && (options.runs > 0 || options.jobs != 1 || options.seed))
        return fail("--table draws the figures it holds; --runs, --jobs and --seed are for games played now");
    // With no arguments at all the loop does nothing, every check passes and the plain defaults
    // come back.
    return {options, {}};
}

// The limits and defaults in this text are typed by hand, not built from the constants: 100000 and
// 256 repeat kMaxRuns and kMaxJobs, and the 3 frames of a screenshot repeat kScreenshotFrames.
// Change them together.
std::string CommandLineUsage() {
    return "usage: match3 [options]\n"
           "  --headless         run without a window (fixed 1/60 s frames, no sound)\n"
           "  --frames N         stop after N frames\n"
           "  --level FILE       play the level document FILE (headless: until it ends)\n"
           "  --seed N           seed the game's random numbers with N\n"
           "  --script FILE|-    headless: play these commands (see README)\n"
           "  --trace FILE|-     headless: write what happens as JSON Lines\n"
           "  --bot random|greedy|smart  headless level: a bot plays it\n"
           "  --runs N --jobs J  with --bot: N games (at most 100000) on J worker processes (at\n"
           "                     most 256), one JSON summary\n"
           "  --games            with --runs: one JSON line per game, in seed order, instead of\n"
           "                     the summary (for tools that sum games played elsewhere)\n"
           "  --report FILE      headless: both bots play every level (--runs N games each, 300\n"
           "                     unless given, from --seed, 1 unless given; on --jobs workers)\n"
           "                     and a chart of how they did goes to FILE as PNG\n"
           "  --table FILE       with --report: no games, the chart of the difficulty table FILE\n"
           "                     (tools/levels/measure.py's, measured here or on a cluster)\n"
           "  --edit FILE        the level editor on FILE (made when missing); with --headless\n"
           "                     and --screenshot, a frame of it (--runs N: after an estimate)\n"
           "  --record FILE      window run (a level or the whole game): write the seed, the\n"
           "                     player's record it starts from and the touches to FILE as a\n"
           "                     script that --headless --script replays\n"
           "  --check-level FILE...  print every error and warning of these level documents\n"
           "                     (exit status 2 when one has an error)\n"
           "  --data-home DIR    keep the player's progress in DIR for this run\n"
           "  --lang ko|en       show the game in Korean or English for this run\n"
           "  --level-server URL  the whole game plays the levels of this level server\n"
           "  --content-server URL  bring the data tables up to date from this content server\n"
           "                     (https, or http to this machine) before the game starts\n"
           "  --showcase         show every picture of data/art with its name\n"
           "  --dev              a development run: the debug overlay and cheats over the game,\n"
           "                     and this run's log file\n"
           "  --screenshot FILE  write the last frame to FILE as PNG (the run lasts 3 frames\n"
           "                     unless --frames says otherwise)\n"
           "  --screen WxH       headless: a screen of W × H logical pixels (default 1136x640),\n"
           "                     for pictures and scripts of another screen shape\n"
           "  --version          the game's version\n"
           "  --help             this text\n";
}

}  // namespace Quorvane::App
