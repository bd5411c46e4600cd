/*
 * Checks how ParseCommandLine turns an argument list into options or into an error. Each test
 * passes its arguments through Parse, which puts a program name in front. An accepted list gives a
 * result whose `options` is set; a refused one leaves it empty and explains itself in `error`. The
 * first three tests cover accepted lists and defaults, the last one runs a table of refusals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace Quorvane::App {
namespace {

// Takes the list by value so the program name can be inserted as argument 0 without touching the
// caller's list. No null pointer follows the last argument, so the parser has to go by the count.
CommandLineResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "match3");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, OptionsFillTheirFieldsInAnyOrder) {
    // Flags and options with values are mixed on purpose: `--screenshot` and `--frames` must each
    // take exactly one argument and leave the next one to be read as an option.
    auto result = Parse({"--screenshot", "out.png", "--showcase", "--frames", "12", "--headless"});
    // Stops the test here on a refusal, because the lines below dereference `options`; the
    // parser's error is printed as the reason.
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_TRUE(result.options->headless);
    EXPECT_TRUE(result.options->showcase);
    EXPECT_EQ(result.options->frames, 12);
    EXPECT_EQ(result.options->screenshot, "out.png");
    EXPECT_FALSE(result.options->help);
    EXPECT_EQ(Parse({"--record", "bug.txt"}).options->record, "bug.txt");

    auto plain = Parse({});
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->headless);
    // -1 means that no frame count was given. It cannot be confused with a typed one, since a
    // negative count such as "-3" is refused.
    EXPECT_EQ(plain.options->frames, -1);
    EXPECT_TRUE(plain.options->screenshot.empty());
    EXPECT_TRUE(Parse({"-h"}).options->help);
    EXPECT_FALSE(plain.options->version);
    EXPECT_TRUE(Parse({"--headless", "--version"}).options->version);
    // `--table` is accepted here because `--report` comes with it; the refusal table below has the
    // same option without it.
    EXPECT_EQ(Parse({"--headless", "--report", "c.png", "--table", "t.json"}).options->table, "t.json");
    const auto phone = Parse({"--screen", "390x844"});
    ASSERT_TRUE(phone.options) << phone.error;
    EXPECT_EQ(phone.options->screen, (Size2i{390, 844}));
    // Without `--screen` the size is empty rather than some default size.
    EXPECT_FALSE(plain.options->screen);
}

// `--level FILE [--seed N]`
TEST(CommandLine, TheLevelFileAndTheSeedAreTaken) {
    // The seed is 2^64 - 1, the largest unsigned 64-bit value, so reading it through a signed or
    // floating-point type would fail the check. The space in the file name must survive, as it is
    // part of a single argument.
    const CommandLineResult result =
        Parse({"--seed", "18446744073709551615", "--level", "a b.json", "--headless"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->level, "a b.json");
    EXPECT_EQ(result.options->seed, 18446744073709551615ull);
    // An absent seed is empty, which keeps it distinct from a seed of 0.
    EXPECT_FALSE(Parse({"--headless"}).options->seed);
}

// headless play: bots, runs, workers, traces and scripts
TEST(CommandLine, ThePlayOptionsTakeTheirValues) {
    // The lone "-" after `--trace` must be taken as its value, although it begins like an option.
    const CommandLineResult good = Parse({"--headless", "--bot", "greedy", "--runs", "200", "--jobs", "4",
                                          "--trace", "-", "--script", "s.txt", "--games"});
    ASSERT_TRUE(good.options) << good.error;
    EXPECT_EQ(good.options->bot, "greedy");
    EXPECT_TRUE(good.options->games);
    EXPECT_EQ(good.options->runs, 200);
    EXPECT_EQ(good.options->jobs, 4);
    EXPECT_EQ(good.options->trace, "-");
    EXPECT_EQ(good.options->script, "s.txt");
    EXPECT_EQ(Parse({}).options->jobs, 1);
    // The most games and workers a run may ask for.
    const CommandLineResult most = Parse({"--headless", "--bot", "random", "--runs", "100000", "--jobs", "256"});
    ASSERT_TRUE(most.options) << most.error;
    // Both limits are inclusive: 100000 and 256 pass here, while 100001 and 257 are refused below.
    EXPECT_EQ(most.options->runs, 100000);
    EXPECT_EQ(most.options->jobs, 256);
}

TEST(CommandLine, BadArgumentsAreRefusedWithTheirReason) {
    struct Case {
        std::vector<const char*> args;
        // A fragment the error must contain, not the whole message, so the wording around it can
        // change freely.
        const char* says;
    };
    // Where options depend on each other, a row supplies what the others need so that only the
    // intended rule is broken: the 257 jobs come with `--runs 4`, because `--jobs` without
    // `--runs` or `--report` is refused for a different reason.
    const Case cases[] = {
        {{"--frames"}, "--frames needs"},
        {{"--frames", "ten"}, "\"ten\""},
        {{"--frames", "-3"}, "\"-3\""},
        {{"--frames", "12x"}, "\"12x\""},
        {{"--screenshot"}, "--screenshot needs"},
        {{"--screenshot", ""}, "--screenshot needs"},
        {{"--record"}, "--record needs"},
        {{"--edit"}, "--edit needs a level file"},
        {{"--headles"}, "unknown option \"--headles\""},
        {{"--version", "1.0"}, "unknown option \"1.0\""},  // the game's version is told, not set
        {{"--level"}, "--level needs a level file"},
        {{"--level", ""}, "--level needs a level file"},
        {{"--seed"}, "--seed needs a number"},
        {{"--seed", "-1"}, "\"-1\""},
        {{"--seed", "7x"}, "\"7x\""},
        {{"--runs", "0"}, "--runs needs a number of at least 1"},
        {{"--jobs", "two"}, "--jobs needs a number of at least 1"},
        {{"--runs"}, "--runs needs"},
        {{"--runs", "100001"}, "--runs may be at most 100000"},
        {{"--runs", "4", "--jobs", "257"}, "--jobs may be at most 256"},
        {{"--script"}, "--script needs a value"},
        {{"--trace", ""}, "--trace needs a value"},
        {{"--level", "a.json", "--showcase"}, "--level and --showcase are two different runs"},
        {{"--edit", "a.json", "--level", "a.json"}, "--level and --edit are two different runs"},
        {{"--headless", "--jobs", "4"}, "--jobs needs --runs or --report"},
        {{"--headless", "--bot", "smart", "--games"}, "--games needs --runs"},
        {{"--report", "c.png", "--table"}, "--table needs a file name"},
        {{"--headless", "--table", "t.json"}, "--table needs --report"},
        {{"--report", "c.png", "--table", "t.json", "--runs", "20"}, "--table draws the figures it holds"},
        {{"--report", "c.png", "--table", "t.json", "--jobs", "2"}, "--table draws the figures it holds"},
        {{"--report", "c.png", "--table", "t.json", "--seed", "3"}, "--table draws the figures it holds"},
        {{"--screen"}, "--screen needs a size"},
        {{"--screen", "844"}, "\"844\""},
        {{"--screen", "0x390"}, "\"0x390\""},
        {{"--screen", "844x"}, "\"844x\""},
        {{"--screen", "844x390x2"}, "\"844x390x2\""},
        {{"--screen", "9000x390"}, "\"9000x390\""},
    };
    for (const Case& c : cases) {
        auto result = Parse(c.args);
        // Non-fatal checks let the remaining rows run after a failure; the expected fragment is
        // printed to tell which row was wrongly accepted.
        EXPECT_FALSE(result.options) << c.says;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace Quorvane::App
