// The web backend's parts that need no browser: what it keeps in the browser's storage, and the
// sizes of pictures and clips it must know before the browser has loaded them, which must agree
// with the desktop's so that the page lays out and times the game as the desktop does.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/RecordingAudio.h"
#include "backends/web/StoredValueText.h"
#include "backends/web/SvgSize.h"
#include "backends/web/WavLength.h"
#if QUORVANE_HAVE_SDL
#include "backends/sdl/SvgPictures.h"
#endif

namespace Quorvane {
namespace {

// Tests the web backend's helpers on fixed cases and then on the game's own files, where the
// desktop's SVG loader and the headless backend's WAV reader give the expected answers. The size
// and length helpers take a file's content, not its path, so ReadBytes loads it whole and in
// binary, keeping zero bytes and line ends. A file that cannot be opened reads as empty. Stored
// values are checked by a round trip through Encode and Decode.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(WebFormats, EveryStoredValueReadsBackAsWrittenWithItsType) {
    // Chosen for what a text form easily loses: the ends of the int and float ranges, the sign of
    // zero, a zero byte inside a string, bytes that are not valid UTF-8, and a string that itself
    // looks like an encoded value. The explicit lengths keep the strings from ending at a zero
    // byte.
    const std::vector<StoredValue> values = {
        0, -1, INT_MAX, INT_MIN, 0.0f, -0.0f, 0.1f, -3.5e-12f, std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(), std::string(),
        std::string("{\"uid\":\"LocalUser\",\"coin\":120}"), std::string("이름 Ünïcode 🚗"),
        std::string("a\0b", 3), std::string("\xff\xfe broken \xc3", 12), std::string("\xed\xa0\x80"),
        std::string("s:i:12"), std::string("line\nbreak")};
    for (const StoredValue& value : values) {
        const std::string text = StoredValueText::Encode(value);
        const std::optional<StoredValue> back = StoredValueText::Decode(text);
        ASSERT_TRUE(back.has_value()) << text;
        // The index tells int from float, so a stored 0 must not come back as 0.0.
        EXPECT_EQ(back->index(), value.index()) << text;
        EXPECT_TRUE(*back == value) << text;
        // Negative and positive zero compare equal, so the sign needs a check of its own.
        if (const float* f = std::get_if<float>(&value)) {
            EXPECT_EQ(std::signbit(*f), std::signbit(std::get<float>(*back))) << text;
        }
    }
    // NaN is not equal even to itself, so it cannot go through the comparison in the loop.
    const std::optional<StoredValue> nan = StoredValueText::Decode(
        StoredValueText::Encode(StoredValue(std::numeric_limits<float>::quiet_NaN())));
    ASSERT_TRUE(nan && std::holds_alternative<float>(*nan));
    EXPECT_TRUE(std::isnan(std::get<float>(*nan)));
}

TEST(WebFormats, StoredTextOfAnyOtherFormReadsAsNothing) {
    // The tag must be exact, and all that follows it must parse: a trailing letter, a leading
    // space or plus sign, and a number too large for an int each make the whole text unreadable.
    for (const char* text : {"", "12", "i", "i:", "i:12x", "i: 12", "i:99999999999", "f:", "f:1.5q", "f:+1",
                             "x:abc", "x:zz", "x:ABCD", "q:text", "S:text", "s"}) {
        EXPECT_FALSE(StoredValueText::Decode(text).has_value()) << '"' << text << '"';
    }
}

TEST(WebFormats, SvgSizeIsTheDocumentsWidthAndHeightElseItsViewBox) {
    struct Case {
        const char* document;
        std::optional<Vec2> size;
    };
    // Width and height win over the viewBox, as 224 by 448 does over 10 by 10. Percentages give no
    // size of their own and fall back to the viewBox, and stroke-width must not be taken for
    // width. One side without a viewBox, or a viewBox with a zero side, gives no size.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="224" height="448" viewBox="0 0 10 10">)", Vec2{224, 448}},
        {R"(<svg width='56px' height='20.5px'>)", Vec2{56, 20.5f}},
        {R"(<?xml version="1.0"?><svg viewBox="0,0,30,40">)", Vec2{30, 40}},
        {R"(<svg width="50%" height="100%" viewBox="0 0 12 8">)", Vec2{12, 8}},
        {R"(<svg stroke-width="3" viewBox="0 0 12 8">)", Vec2{12, 8}},
        {R"(<svg width="10">)", std::nullopt},
        {R"(<svg viewBox="0 0 0 8">)", std::nullopt},
        {"<html></html>", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Vec2> size = SvgIntrinsicSize(c.document);
        EXPECT_EQ(size.has_value(), c.size.has_value()) << c.document;
        // A size on one side only has already been reported above; the values can be read only
        // when both exist.
        if (size && c.size) {
            EXPECT_EQ(*size, *c.size) << c.document;
        }
    }
}

#if QUORVANE_HAVE_SDL
TEST(WebFormats, TheGamesPicturesHaveTheSizesTheDesktopGivesThem) {
    // Counts the pictures compared, so that a folder without any SVG files fails instead of
    // passing unchecked.
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUORVANE_SOURCE_DATA) / "art")) {
        if (entry.path().extension() != ".svg") continue;
        std::string error;
        const auto desktop = SvgDocument::Load(entry.path(), error);
        ASSERT_TRUE(desktop) << entry.path() << ": " << error;
        const std::optional<Vec2> web = SvgIntrinsicSize(ReadBytes(entry.path()));
        ASSERT_TRUE(web) << entry.path();
        EXPECT_EQ(*web, desktop->size()) << entry.path();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}
#endif

TEST(WebFormats, TheGamesClipsLastAsLongAsOnTheHeadlessBackend) {
    int checked = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(QUORVANE_SOURCE_DATA) / "sound")) {
        if (entry.path().extension() != ".wav") continue;
        const std::optional<float> web = WavSeconds(ReadBytes(entry.path()));
        ASSERT_TRUE(web) << entry.path();
        // Compared exactly, without a tolerance, so both readers must arrive at the very same
        // float.
        EXPECT_EQ(*web, WavLengthSeconds(entry.path())) << entry.path();
        ++checked;
    }
    EXPECT_GT(checked, 0);
    // The right markers are not enough: with no format or sample data behind them there is no
    // length to give.
    EXPECT_FALSE(WavSeconds("RIFF....WAVEdata").has_value());
    EXPECT_FALSE(WavSeconds("not a sound file").has_value());
}

}  // namespace
}  // namespace Quorvane
