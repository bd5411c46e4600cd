// The portable float conversions stand in for std::to_chars / std::from_chars where the standard
// library lacks them (the browser build): here, where both exist, they must agree exactly.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/FloatText.h"

namespace Quorvane {
namespace {

// Both overloads are held to the exact text of std::to_chars, down to the sign of -0.0 and the
// smallest subnormals.
TEST(FloatText, PortableScientificWritesWhatToCharsWrites) {
    const std::vector<double> doubles = {0.0,     -0.0,   1.0,     0.1,    1.5e20, -2.5e-7, 123456789.0, 1e-5,
                                         1.0 / 3, 1e300,  4.9e-324, 2.2250738585072014e-308,
                                         std::numeric_limits<double>::max(), 0.30000000000000004};
    for (double value : doubles) {
        char buf[64];
        // With no precision given, to_chars writes the fewest digits that read back to the same
        // value. It adds no terminating null, so the text ends at result.ptr.
        const auto result = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
        EXPECT_EQ(FloatText::PortableScientific(value), std::string(buf, result.ptr)) << value;
    }
    const std::vector<float> floats = {0.0f, 1.0f, 0.1f, 1.0f / 3, 3.4028235e38f, 1.17549435e-38f, 1.4e-45f,
                                       -7.25f, 16777217.0f, 0.2f};
    // Floats need a run of their own: 0.1f is 1e-01 as a float, but widened to double it would
    // need 1.0000000149011612e-01.
    for (float value : floats) {
        char buf[64];
        const auto result = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
        EXPECT_EQ(FloatText::PortableScientific(value), std::string(buf, result.ptr)) << value;
    }
}

TEST(FloatText, PortableParseStopsAndRefusesWhereFromCharsDoes) {
    const std::vector<std::string> texts = {"1.5",   "0",     "-2.25", ".5",   "5.",    "1e3",    "1e",   "1e+",
                                            "2E-2x", "+1",    " 1",    "",     "-",     ".",      "0x10", "inf",
                                            "-INFINITY", "nan", "nan(1)", "1e400", "1e-400", "12abc", "3.0s",
                                            "0.000001", "1.2.3"};
    for (const std::string& text : texts) {
        // from_chars leaves its target alone when it refuses a text, so -99 on both sides shows
        // that PortableParse does the same.
        double expected = -99, actual = -99;
        const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto got = FloatText::PortableParse(text, actual);
        // Offsets show how much was consumed: "1e" stops after 1 character, "2E-2x" after 4, and
        // "+1" at 0.
        EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data()) << '"' << text << '"';
        EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
        // NaN never equals itself, so it needs a check of its own.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << text;
        } else {
            EXPECT_EQ(actual, expected) << '"' << text << '"';
        }
    }
}

}  // namespace
}  // namespace Quorvane
