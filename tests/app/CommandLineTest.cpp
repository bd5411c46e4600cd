#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"

namespace Quorvane::App {
namespace {

CommandLineResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "match3");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, OptionsFillTheirFieldsInAnyOrder) {
    auto result = Parse({"--screenshot", "out.png", "--showcase", "--frames", "12", "--headless"});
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
    EXPECT_EQ(plain.options->frames, -1);
    EXPECT_TRUE(plain.options->screenshot.empty());
    EXPECT_TRUE(Parse({"-h"}).options->help);
}

TEST(CommandLine, BadArgumentsAreRefusedWithTheirReason) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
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
    };
    for (const Case& c : cases) {
        auto result = Parse(c.args);
        EXPECT_FALSE(result.options) << c.says;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace Quorvane::App
