/*
 * Reads the headless script language, one command a line, into a list of ScriptCommand, and writes
 * the lines that record a starting state. ReadScript picks the source and hands the stream to
 * ParseScript, which cuts comments, looks the first word up in kCommands, checks the argument
 * count and then converts the values by kind. Parsing stops at the first error and reports its
 * line, so a caller gets either a whole script or none. Board bounds need the level's size and are
 * checked separately by CheckPositions. Script::Start reads back what RecordedStartLines writes.
 */
#include "app/headless/Script.h"

#include "app/headless/BotStrategy.h"
#include "platform/FloatText.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Quorvane::App {
namespace {

// Splits on whitespace, so runs of blanks and a trailing carriage return vanish, and a blank line
// gives no words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The whole text must be the number: "12x" stops early and fails, and so does a value too large
// for int. Negative numbers pass, so callers that can't take them check for themselves.
bool ToInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The finite test turns away infinities and NaN, which a float parser may accept and which would
// make no usable waiting time.
bool ToSeconds(const std::string& text, double& out) {
    auto [end, ec] = FloatText::Parse(text, out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out) && out >= 0;
}

// What the parser needs to recognise a command and check its word count; usage is the text shown
// when the count is wrong.
struct CommandShape {
    const char* name;
    ScriptCommand::Kind kind;
    std::size_t arguments;
    const char* usage;
};

// The argument count leaves out the command word. Commands that take the rest of the line are
// listed with one argument, and ParseScript trims their words to match. A new kind that carries a
// value also needs a case in ParseScript's switch, or its argument is dropped.
constexpr CommandShape kCommands[] = {
    {"wait", ScriptCommand::Kind::Wait, 1, "wait SECONDS"},
    {"frames", ScriptCommand::Kind::Frames, 1, "frames COUNT"},
    {"stable", ScriptCommand::Kind::Stable, 0, "stable"},
    {"swap", ScriptCommand::Kind::Swap, 4, "swap X1 Y1 X2 Y2"},
    {"tap", ScriptCommand::Kind::Tap, 2, "tap X Y"},
    {"press", ScriptCommand::Kind::Press, 1, "press PATH|NAME"},
    {"key", ScriptCommand::Kind::Key, 1, "key NAME"},
    {"blur", ScriptCommand::Kind::Blur, 0, "blur"},
    {"dump", ScriptCommand::Kind::Dump, 0, "dump"},
    {"seed", ScriptCommand::Kind::Seed, 1, "seed NUMBER"},
    {"scene", ScriptCommand::Kind::Scene, 1, "scene NAME"},
    {"popup", ScriptCommand::Kind::Popup, 1, "popup NAME"},
    {"bot", ScriptCommand::Kind::Bot, 1, "bot random|greedy|smart"},
    {"kill", ScriptCommand::Kind::Kill, 0, "kill"},
    {"cheat", ScriptCommand::Kind::Cheat, 1, "cheat TEXT"},
    {"player", ScriptCommand::Kind::Player, 1, "player new|\"RECORD\""},
    {"language", ScriptCommand::Kind::Language, 1, "language CODE"},
    {"end", ScriptCommand::Kind::End, 0, "end"},
};

// The next line without its newline; false at the end of the input. Stops early, with `overflow`
// set, once the script so far (`used` bytes, counted on) passes kMaxScriptBytes.
bool ReadLine(std::istream& in, std::string& line, std::size_t& used, bool& overflow) {
    // Reads from the stream buffer directly, so the byte count is checked before each character is
    // stored and one endless line cannot grow past the limit.
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return false;
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        if (++used > kMaxScriptBytes) {
            overflow = true;
            return false;
        }
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
    }
    // A last line without a newline still counts as a line; an empty one in the middle has already
    // returned true at its newline.
    return !line.empty();
}

}  // namespace

ScriptParseResult ParseScript(std::istream& in) {
    ScriptParseResult result;
    Script script;
    std::string raw;
    int lineNumber = 0;
    // Returns the result with only the error set; the commands gathered so far stay in the local
    // script and are dropped.
    auto fail = [&](std::string message) {
        result.error = ScriptError{lineNumber, std::move(message)};
        return result;
    };
    std::size_t used = 0;
    bool overflow = false;
    while (true) {
        if (!ReadLine(in, raw, used, overflow)) {
            if (!overflow) break;
            // The line that ran over the limit was not counted yet, so it is counted here for the
            // error to name it.
            ++lineNumber;
            return fail("the script is longer than " + std::to_string(kMaxScriptBytes) + " bytes");
        }
        ++lineNumber;
        // The comment is cut before anything else looks at the line, so no argument can hold a
        // '#', not even inside a quoted player record.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        auto words = Words(raw);
        if (words.empty()) continue;
        const CommandShape* shape = nullptr;
        for (const auto& c : kCommands)
            if (words[0] == c.name) shape = &c;
        if (!shape) return fail("unknown command '" + words[0] + "'");
        // A button's path is the rest of the line: object names may hold spaces.
        if (shape->kind == ScriptCommand::Kind::Press && words.size() > 2) words.resize(2);
        // So is a cheat's text, spaces and all (the overlay's field drops them), and a record.
        if ((shape->kind == ScriptCommand::Kind::Cheat || shape->kind == ScriptCommand::Kind::Player) &&
            words.size() > 2)
            words.resize(2);
        // The command word itself is not an argument: "swap 1 2 3" has four words and three
        // arguments, one short of the four it needs.
        if (words.size() - 1 != shape->arguments) return fail(std::string("expected '") + shape->usage + "'");
        ScriptCommand command;
        command.kind = shape->kind;
        command.line = lineNumber;
        switch (shape->kind) {
            case ScriptCommand::Kind::Wait:
                if (!ToSeconds(words[1], command.seconds))
                    return fail("'" + words[1] + "' is not a number of seconds");
                // Checked after the conversion so that a valid but huge number gets its own
                // message.
                if (command.seconds > kMaxWaitSeconds)
                    return fail("wait " + words[1] + " is longer than " +
                                std::to_string(static_cast<int>(kMaxWaitSeconds)) + " s");
                break;
            case ScriptCommand::Kind::Frames:
                if (!ToInt(words[1], command.frames) || command.frames < 0)
                    return fail("'" + words[1] + "' is not a number of frames");
                if (command.frames > kMaxScriptFrames)
                    return fail("frames " + words[1] + " is more than " + std::to_string(kMaxScriptFrames));
                break;
            case ScriptCommand::Kind::Swap:
            case ScriptCommand::Kind::Tap: {
                // The words fill the targets in order: "tap 3 4" sets x1 and y1 and leaves the
                // second cell alone, while swap fills all four. The count check above keeps the
                // index within the array.
                int* targets[] = {&command.x1, &command.y1, &command.x2, &command.y2};
                for (std::size_t i = 1; i < words.size(); ++i)
                    if (!ToInt(words[i], *targets[i - 1]))
                        return fail("'" + words[i] + "' is not a board position");
                break;
            }
            case ScriptCommand::Kind::Press: {
                // Taken from the raw line, because splitting into words loses the spacing inside a
                // name: "press Menu/Play  now" keeps both blanks. The count check has made sure
                // that an argument follows, so the search finds a start. The carriage return of a
                // Windows line ending is trimmed with the trailing blanks.
                const std::size_t start = raw.find_first_not_of(" \t", raw.find("press") + 5);
                const std::size_t end = raw.find_last_not_of(" \t\r");
                command.target = raw.substr(start, end + 1 - start);
                break;
            }
            case ScriptCommand::Kind::Cheat: {
                const std::size_t start = raw.find_first_not_of(" \t", raw.find("cheat") + 5);
                const std::size_t end = raw.find_last_not_of(" \t\r");
                command.target = raw.substr(start, end + 1 - start);
                break;
            }
            case ScriptCommand::Kind::Seed: {
                auto [end, ec] =
                    std::from_chars(words[1].data(), words[1].data() + words[1].size(), command.seed);
                if (ec != std::errc() || end != words[1].data() + words[1].size())
                    return fail("'" + words[1] + "' is not a seed");
                // This command is not in the list yet, so the test sees only earlier ones. It also
                // rules out a second seed.
                if (!script.commands.empty()) return fail("'seed' comes before every other command");
                break;
            }
            case ScriptCommand::Kind::Player:
            case ScriptCommand::Kind::Language: {
                // Seed, player and language may stand together at the top; player and language can
                // come in either order, but nothing that plays may precede them.
                const bool atStart = std::all_of(script.commands.begin(), script.commands.end(), [](const auto& c) {
                    return c.kind == ScriptCommand::Kind::Seed || c.kind == ScriptCommand::Kind::Player ||
                           c.kind == ScriptCommand::Kind::Language;
                });
                if (!atStart) return fail("'" + words[0] + "' comes before every command but 'seed'");
                if (shape->kind == ScriptCommand::Kind::Language) {
                    if (!ToInt(words[1], command.language) || command.language < 0)
                        return fail("'" + words[1] + "' is not a language code");
                    break;
                }
                const std::size_t start = raw.find_first_not_of(" \t", raw.find("player") + 6);
                const std::string text = raw.substr(start, raw.find_last_not_of(" \t\r") + 1 - start);
                // The bare word goes into name and a record into target, so a record whose text
                // happens to be new, written in quotes, is not mistaken for a fresh player.
                if (text == "new") {
                    command.name = text;
                    break;
                }
                // With exceptions off, malformed JSON gives a discarded value, which is not a
                // string and so fails the same check as a number or an object.
                const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
                if (!record.is_string()) return fail("the player record is not new or one JSON string");
                command.target = record.get<std::string>();
                break;
            }
            case ScriptCommand::Kind::Key:
                if (const std::optional<Key> key = KeyFromName(words[1]))
                    command.key = *key;
                else
                    return fail("'" + words[1] +
                                "' is not a key (Left, Right, Up, Down, Space, Return, Escape, Tab, F11)");
                break;
            case ScriptCommand::Kind::Scene:
            case ScriptCommand::Kind::Popup:
                command.name = words[1];
                break;
            case ScriptCommand::Kind::Bot:
                // Only checked here; the command keeps the word itself.
                if (!ParseBotStrategy(words[1])) return fail("expected 'bot random|greedy|smart'");
                command.name = words[1];
                break;
            default:
                break;
        }
        script.commands.push_back(command);
    }
    result.script = std::move(script);
    return result;
}

// Empty when the script names no seed, which leaves the choice to the caller.
std::optional<uint64_t> Script::Seed() const {
    for (const ScriptCommand& c : commands)
        if (c.kind == ScriptCommand::Kind::Seed) return c.seed;
    return std::nullopt;
}

// Empty when the script has neither a player nor a language line. If a line is repeated the last
// one wins, and "player new" clears a record set by an earlier line.
std::optional<RecordedStart> Script::Start() const {
    std::optional<RecordedStart> start;
    for (const ScriptCommand& c : commands) {
        if (c.kind == ScriptCommand::Kind::Player) {
            if (!start) start.emplace();
            start->playerRecord = c.name == "new" ? std::nullopt : std::optional<std::string>(c.target);
        } else if (c.kind == ScriptCommand::Kind::Language) {
            if (!start) start.emplace();
            start->language = c.language;
        }
    }
    return start;
}

// The player line is written even without a record, as "player new", so reading the text back
// gives a start. The JSON dump turns line breaks in the record into escapes, which keeps it on one
// line, and replaces invalid UTF-8 instead of throwing. The parser turns the escaped '#' back into
// the character.
std::string RecordedStartLines(const RecordedStart& start) {
    std::string lines = "player ";
    if (start.playerRecord) {
        // One JSON string on one line; '#' would start a comment, so it is written escaped.
        std::string text = nlohmann::json(*start.playerRecord).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::string escaped;
        for (const char c : text) escaped += c == '#' ? std::string("\\u0023") : std::string(1, c);
        lines += escaped;
    } else {
        lines += "new";
    }
    lines += "\n";
    if (start.language) lines += "language " + std::to_string(*start.language) + "\n";
    return lines;
}

ScriptParseResult ParseScript(const std::string& text) {
    std::istringstream in(text);
    return ParseScript(in);
}

// Only taps and swaps name cells. Positions count from 0, so on a board 9 wide x may be 0 to 8.
// The first command off the board is reported with its script line.
std::optional<ScriptError> CheckPositions(const Script& script, int width, int height) {
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    for (const auto& c : script.commands) {
        const bool swap = c.kind == ScriptCommand::Kind::Swap;
        if (c.kind != ScriptCommand::Kind::Tap && !swap) continue;
        if (!inside(c.x1, c.y1) || (swap && !inside(c.x2, c.y2))) {
            return ScriptError{c.line, "position off the " + std::to_string(width) + " x " +
                                           std::to_string(height) + " board"};
        }
    }
    return std::nullopt;
}

// Fills either script or refusal, the latter in words fit for the user. A source of "-" means the
// given input stream.
ScriptRead ReadScript(const std::string& source, std::istream& standardInput) {
    ScriptRead read;
    ScriptParseResult parsed;
    if (source == "-") {
        parsed = ParseScript(standardInput);
    } else {
        std::error_code ec;
        // Asked first because on some systems a directory opens as a file and would then read as
        // an empty script. The error code overload keeps a bad path from throwing; it falls
        // through to the open below.
        if (std::filesystem::is_directory(source, ec)) {
            read.refusal = "the script " + source + " is a directory";
            return read;
        }
        std::ifstream file(source);
        if (!file) {
            read.refusal = "cannot read the script " + source;
            return read;
        }
        parsed = ParseScript(file);
    }
    if (parsed.error)
        read.refusal = parsed.error->ToString();
    else
        read.script = std::move(parsed.script);
    return read;
}

}  // namespace Quorvane::App
