// `match3 --content-server URL`: the option's value and its refusals.
#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"

namespace Quorvane::Testing {
namespace {

TEST(ContentServerOption, TheAddressIsTakenAndAMissingOneRefused) {
    const char* given[] = {"match3", "--content-server", "https://packs.example.org"};
    const App::CommandLineResult taken = App::ParseCommandLine(3, given);
    // The ASSERT ends the test here on a refusal, before the next line dereferences options.
    ASSERT_TRUE(taken.options) << taken.error;
    EXPECT_EQ(taken.options->contentServer, "https://packs.example.org");
    // The same array serves both refusals: a count of 2 stops before the empty string, so the
    // option has no value, while 3 includes it as an empty value.
    for (int count : {2, 3}) {
        const char* missing[] = {"match3", "--content-server", ""};
        const App::CommandLineResult refused = App::ParseCommandLine(count, missing);
        EXPECT_FALSE(refused.options);
        EXPECT_NE(refused.error.find("--content-server needs"), std::string::npos) << refused.error;
    }
}

}  // namespace
}  // namespace Quorvane::Testing
