/*
 * Checks the script reader on text alone, with no engine or level started. ParseScript gives
 * either a script, whose commands keep their source line, or an error with a line and a message.
 * The seed and the recorded start are then read back through Seed() and Start(), which are empty
 * when the text doesn't set them. Board positions are a separate step, CheckPositions, because the
 * text doesn't say how large the board is.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/headless/Script.h"

namespace Quorvane::App {
namespace {

TEST(Script, CommandsCommentsAndBlankLinesParseInOrder) {
    auto result = ParseScript(
        "# opening\n"
        "stable\n"
        "\n"
        "swap 3 4 3 5   # upwards\n"
        "wait 0.25\n"
        "frames 10\n"
        "tap 0 0\n"
        "dump\n"
        "end\n");
    ASSERT_TRUE(result.script) << result.error->ToString();
    const auto& c = result.script->commands;
    // Nine lines give seven commands: the opening comment and the blank line add none.
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Stable);
    EXPECT_EQ(c[1].kind, ScriptCommand::Kind::Swap);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[1].y2, 5);
    EXPECT_DOUBLE_EQ(c[2].seconds, 0.25);
    EXPECT_EQ(c[3].frames, 10);
    EXPECT_EQ(c[6].kind, ScriptCommand::Kind::End);
}

TEST(Script, ARecordingNamesItsSeedAndPressesButtonsByPath) {
    auto result = ParseScript(
        "# match3 recording\n"
        "seed 18446744073709551615\n"
        "frames 3\n"
        "press Game/UI/Popup Out Of Moves/btnClose  # the offer declined\n");
    ASSERT_TRUE(result.script) << result.error->ToString();
    // The largest 64-bit unsigned value, 2^64 - 1, must survive parsing: a signed or
    // floating-point step on the way would change it.
    EXPECT_EQ(result.script->Seed(), 18446744073709551615ull);
    const auto& c = result.script->commands;
    // `seed` stays in the list as a command of its own, so the press is at index 2.
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[2].kind, ScriptCommand::Kind::Press);
    // A path may hold spaces; it ends before the comment, without the two spaces in front of the
    // '#'.
    EXPECT_EQ(c[2].target, "Game/UI/Popup Out Of Moves/btnClose");
    EXPECT_FALSE(ParseScript("stable\n").script->Seed());
}

TEST(Script, ARecordingOfTheWholeGameNamesThePlayerRecordAndLanguageItStartedFrom) {
    // Any stored text comes back as it was: spaces, quotes, a '#' that would start a comment.
    const std::string stored = R"({"uid":"LocalUser","gid":3,"name":"Mina #1 \"ace\""})";
    const std::string lines = RecordedStartLines({stored, 9});
    // A '#' left in these lines would start a comment and cut the record short, so it has to be
    // written in another form that parses back to the same character.
    EXPECT_EQ(lines.find('#'), std::string::npos) << lines;
    // The seed goes first because the parser refuses it after any other command.
    auto result = ParseScript("seed 5\n" + lines + "frames 2\n");
    ASSERT_TRUE(result.script) << result.error->ToString();
    ASSERT_TRUE(result.script->Start());
    EXPECT_EQ(result.script->Start()->playerRecord, stored);
    EXPECT_EQ(result.script->Start()->language, 9);
    EXPECT_EQ(result.script->Seed(), 5u);

    // A new player: no record at all.
    auto fresh = ParseScript(RecordedStartLines({std::nullopt, std::nullopt}));
    ASSERT_TRUE(fresh.script) << fresh.error->ToString();
    // A new player still has a start, only with no record and no language in it; a script without
    // such lines has no start at all, as the last check shows.
    ASSERT_TRUE(fresh.script->Start());
    EXPECT_FALSE(fresh.script->Start()->playerRecord);
    EXPECT_FALSE(fresh.script->Start()->language);
    EXPECT_FALSE(ParseScript("stable\n").script->Start());
}

TEST(Script, TheFirstBadLineIsNamedWithWhatIsWrong) {
    struct Case {
        const char* text;
        int line;
        // A part of the message that must appear, not the whole of it.
        const char* says;
    };
    const Case cases[] = {
        {"stable\njump 1 2\n", 2, "unknown command 'jump'"},
        {"swap 1 2 3\n", 1, "expected 'swap X1 Y1 X2 Y2'"},
        {"wait soon\n", 1, "not a number of seconds"},
        {"wait -1\n", 1, "not a number of seconds"},
        {"frames 2.5\n", 1, "not a number of frames"},
        {"\n\ntap a 1\n", 3, "not a board position"},
        {"dump now\n", 1, "expected 'dump'"},
        {"press\n", 1, "expected 'press PATH|NAME'"},
        {"seed -4\n", 1, "not a seed"},
        {"stable\nseed 4\n", 2, "'seed' comes before every other command"},
        {"seed 4\nframes 1\nplayer new\n", 3, "'player' comes before every command but 'seed'"},
        {"player {\"gid\":2}\n", 1, "not new or one JSON string"},
        {"player \"unclosed\n", 1, "not new or one JSON string"},
        {"language en\n", 1, "not a language code"},
    };
    for (const auto& c : cases) {
        auto result = ParseScript(c.text);
        ASSERT_TRUE(result.error) << c.text;
        EXPECT_EQ(result.error->line, c.line) << c.text;
        EXPECT_NE(result.error->message.find(c.says), std::string::npos) << result.error->message;
        // An error leaves no script, not even the good commands before the bad line.
        EXPECT_FALSE(result.script);
    }
}

TEST(Script, EachLimitTakesItsLastValueAndRefusesTheNext) {
    struct Case {
        std::string text;
        const char* refusedWith;  // null: the script is taken
    };
    // "stable\n#" is 8 bytes and the last newline 1, so kMaxScriptBytes - 9 dashes fill the limit
    // exactly and one more dash passes it. At 60 frames a second, 216000 frames are the same 3600
    // s that `wait` allows.
    const Case cases[] = {
        {"wait 3600\n", nullptr},
        {"wait 3600.001\n", "wait 3600.001 is longer than 3600 s"},
        {"frames 216000\n", nullptr},
        {"frames 216001\n", "frames 216001 is more than 216000"},
        // The whole script counts, newlines and comments too.
        {"stable\n#" + std::string(kMaxScriptBytes - 9, '-') + "\n", nullptr},
        {"stable\n#" + std::string(kMaxScriptBytes - 8, '-') + "\n", "the script is longer than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        // Cut to 20 characters so that a failure doesn't print a script of four million bytes.
        SCOPED_TRACE(c.text.substr(0, 20));
        auto result = ParseScript(c.text);
        if (!c.refusedWith) {
            EXPECT_FALSE(result.error) << result.error->message;
            EXPECT_TRUE(result.script);
        } else {
            ASSERT_TRUE(result.error);
            EXPECT_EQ(result.error->message, c.refusedWith);
            EXPECT_FALSE(result.script);
        }
    }
}

TEST(Script, PositionsOffTheBoardAreFoundWithTheirLine) {
    auto result = ParseScript("tap 0 0\nswap 8 8 8 9\n");
    ASSERT_TRUE(result.script);
    // Columns come first, then rows, both counted from 0: y = 9 is the top row of ten, but off a
    // board of nine, where the last is 8.
    EXPECT_FALSE(CheckPositions(*result.script, 9, 10));
    auto error = CheckPositions(*result.script, 9, 9);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 2);
    EXPECT_EQ(error->ToString(), "script line 2: position off the 9 x 9 board");
}

}  // namespace
}  // namespace Quorvane::App
