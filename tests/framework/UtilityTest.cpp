/*
 * Covers the Utility helpers that need no scene: text shortening and formatting, device quality,
 * random draws, list and array editing, and JSON arrays. Most tests run a table of inputs against
 * expected results, and failing input is judged by both the returned value and the number of
 * errors logged. The random source, the last formatted text, the device data and the console sink
 * are shared, so the fixture resets them around each test. Optional vectors stand for arrays that
 * may be absent, which several helpers treat differently from empty ones.
 */
#include "framework/Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/Device.h"

namespace Quorvane {
namespace {

// The defaulted comparison lets whole vectors of rewards be checked with EXPECT_EQ.
struct Reward {
    std::string id;
    int coin = 0;
    bool operator==(const Reward&) const = default;
};
void to_json(nlohmann::json& j, const Reward& r) {
    j = nlohmann::json{{"id", r.id}, {"coin", r.coin}};
}
// at() throws when a key is missing, so a reward without "coin" makes the whole array fail instead
// of yielding a half-filled entry.
void from_json(const nlohmann::json& j, Reward& r) {
    j.at("id").get_to(r.id);
    j.at("coin").get_to(r.coin);
}

class UtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Device() gives access to one shared record that tests overwrite, so a copy is kept and
        // put back in TearDown.
        _savedDevice = Device();
        Utility::ResetForTesting();
        Debug::ResetForTesting();
        Debug::SetConsoleSink([this](LogType type, const std::string& message, const std::string&) {
            if (type == LogType::Error) errors.push_back(message);
        });
    }
    void TearDown() override {
        Utility::ResetForTesting();
        // The sink captures this fixture and must be removed before the fixture is destroyed.
        Debug::SetConsoleSink(nullptr);
        Debug::ResetForTesting();
        Device() = _savedDevice;
    }

    std::vector<std::string> errors;

private:
    DeviceInfo _savedDevice;
};

// The cost is summed until it passes the limit at index i; then i − 1 characters are kept, not
// below 0, and ".." is added. For "abcdef" and 3 the sum reaches 4 at index 3, so two characters
// stay. The dots are not charged: "ab.." costs 4 although the limit was 3.
TEST_F(UtilityTest, LimitByteStringCountsAsciiAsOneAndEverythingElseAsTwo) {
    const struct {
        const char* text;
        int limit;
        const char* expected;
    } cases[] = {
        {"abcdef", 3, "ab.."},  // single-byte text limited to 3 keeps two characters
        {"abc", 3, "abc"},      // fits exactly
        {"abcd", 4, "abcd"},   {"", 0, ""},       {"가나다", 6, "가나다"},
        {"가나다", 4, "가.."},                   // 2 + 2 + 2 passes 4 at the third character
        {"a가b", 3, "a.."},                      // 1 + 2 + 1 passes 3 at the third character
        {"ab가", 3, "a.."},    {"ab", 1, ".."},  // the second character passes: none of the first i − 1 = 0
                                                 // kept
        {"가", 1, ".."},                         // not even the first character fits
        {"abc", 0, ".."},      {"abc", -5, ".."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::LimitByteString(c.text, c.limit), c.expected) << c.text << " / " << c.limit;
    }
}

// Counts characters, not bytes: four Korean letters fit a limit of 4. Longer text keeps limit − 1
// characters, so "0123456789" cut to 5 gives four digits and three dots, seven characters in all.
// Limits 1 and 0 both keep none.
TEST_F(UtilityTest, LimitLengthStringCutsToLimitMinusOneAndThreeDots) {
    const struct {
        const char* text;
        int limit;
        const char* expected;
    } cases[] = {
        {"0123456789", 5, "0123..."},
        {"abcde", 5, "abcde"},
        {"abcdef", 5, "abcd..."},
        {"가나다라", 2, "가..."},
        {"가나다라", 4, "가나다라"},
        {"", 0, ""},
        {"ab", 1, "..."},
        {"ab", 0, "..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::LimitLengthString(c.text, c.limit), c.expected) << c.text << " / " << c.limit;
    }
}

TEST_F(UtilityTest, UseStringBuilderFormatsPlaceholdersLikeThePlatform) {
    EXPECT_EQ(Utility::UseStringBuilder("{0}_{1}", "", "coin"), "_coin");
    EXPECT_EQ(Utility::UseStringBuilder("{1}{0}{1}", 1, "x"), "x1x");
    // Doubled braces are literal ones: the outer pairs print "{" and "}", and the inner {0}
    // becomes 5.
    EXPECT_EQ(Utility::UseStringBuilder("{{{0}}}", 5), "{5}");
    EXPECT_EQ(Utility::UseStringBuilder("{0} {1} {2} {3}", true, 0.5f, -2.25, 'c'), "True 0.5 -2.25 c");
    EXPECT_EQ(Utility::UseStringBuilder("{0}", E_DeviceQuality::Medium), "Medium");
    // A positive width pads on the left and a negative one on the right; a space after the comma
    // is accepted.
    EXPECT_EQ(Utility::UseStringBuilder("[{0,4}][{0,-4}][{1, 3}]", 7, "ab"), "[   7][7   ][ ab]");
    // The digit count leaves out the sign, so -5 with D2 becomes -05. The case of X decides the
    // case of the hex digits.
    EXPECT_EQ(Utility::UseStringBuilder("{0:D3} {1:D2} {0:X} {2:x4}", 7, -5, 255), "007 -05 7 00ff");
    // F fixes the decimals, and N also groups thousands; 1234.56 with one decimal rounds to
    // 1,234.6.
    EXPECT_EQ(Utility::UseStringBuilder("{0:F2} {0:F0} {1:N0} {2:N1}", 3.14159, 1234567, 1234.56),
              "3.14 3 1,234,567 1,234.6");
    // A 0 forces a digit and # prints one only if needed, so 2.5 under 0.## stays 2.5 while 1.5
    // under 0.00 becomes 1.50.
    EXPECT_EQ(Utility::UseStringBuilder("{0:00}:{1:00} {2:0.00} {3:0.##}", 5, 12, 1.5, 2.5),
              "05:12 1.50 2.5");
    EXPECT_EQ(Utility::UseStringBuilder("no placeholders"), "no placeholders");
    // The last result stays readable until the builder is cleared or used again.
    EXPECT_EQ(Utility::stringBuilder(), "no placeholders");
    EXPECT_TRUE(errors.empty());

    Utility::ClearStringBuilder();
    EXPECT_EQ(Utility::stringBuilder(), "");
}

TEST_F(UtilityTest, AMalformedFormatLogsAnErrorAndGivesAnEmptyText) {
    // With a single argument these are, in turn: an index past the arguments, an unclosed
    // placeholder, a lone brace, an index that is not a number, a format that does not suit the
    // value, and a comma without a width.
    const char* bad[] = {"{1}", "{0", "}", "{a}", "{0:D2}", "{0,}"};
    for (const char* format : bad) {
        errors.clear();
        // "{0:D2}" asks a whole-number format of a fraction.
        EXPECT_EQ(Utility::UseStringBuilder(format, 1.5), "") << format;
        ASSERT_EQ(errors.size(), 1u) << format;
        EXPECT_NE(errors[0].find(format), std::string::npos) << errors[0];
        // Text produced before the fault was found must not stay behind in the builder.
        EXPECT_EQ(Utility::stringBuilder(), "");
    }
}

// The iPhone cases turn on the major version: 6 is low, 7 medium, 8 high. The Android cases turn
// on the number after "API-", not the version name: 18 is low, 19 and 22 medium, 23 high. A phone
// text without a readable number gives low, while the desktop and editor cases give high, even
// with an empty text.
TEST_F(UtilityTest, DeviceQualityFollowsThePhonesOperatingSystem) {
    const struct {
        RuntimePlatform platform;
        const char* os;
        E_DeviceQuality expected;
    } cases[] = {
        {RuntimePlatform::IPhonePlayer, "iPhone OS 6.1.3", E_DeviceQuality::Low},
        {RuntimePlatform::IPhonePlayer, "iPhone OS 7.0", E_DeviceQuality::Medium},
        {RuntimePlatform::IPhonePlayer, "iPhone OS 8.4", E_DeviceQuality::High},
        {RuntimePlatform::IPhonePlayer, "iPhone OS 10.3", E_DeviceQuality::High},  // read as 10, not 1
        {RuntimePlatform::IPhonePlayer, "unknown", E_DeviceQuality::Low},
        {RuntimePlatform::Android, "Android OS 4.3 / API-18 (JSS15J/1)", E_DeviceQuality::Low},
        {RuntimePlatform::Android, "Android OS 4.4.2 / API-19 (KOT49H/1)", E_DeviceQuality::Medium},
        {RuntimePlatform::Android, "Android OS 5.1 / API-22 (LMY47D/1)", E_DeviceQuality::Medium},
        {RuntimePlatform::Android, "Android OS 6.0 / API-23 (MRA58K/1)", E_DeviceQuality::High},
        {RuntimePlatform::Android, "Android OS 14 / API-34 (UP1A/1)", E_DeviceQuality::High},
        {RuntimePlatform::Android, "Android OS 14 / API- 34", E_DeviceQuality::High},
        {RuntimePlatform::Android, "Android OS without a level", E_DeviceQuality::Low},
        {RuntimePlatform::Android, "API-x1", E_DeviceQuality::Low},
        {RuntimePlatform::LinuxPlayer, "Linux 6.1", E_DeviceQuality::High},
        {RuntimePlatform::WindowsEditor, "", E_DeviceQuality::High},
    };
    // Low is the value before any detection. SetDeviceQuality stores the result and the getter
    // returns it, so the setter must run again after each change of the device.
    EXPECT_EQ(Utility::GetDeviceQuality(), E_DeviceQuality::Low);
    for (const auto& c : cases) {
        Device().platform = c.platform;
        Device().operatingSystem = c.os;
        Utility::SetDeviceQuality();
        EXPECT_EQ(Utility::GetDeviceQuality(), c.expected) << c.os;
    }
}

TEST_F(UtilityTest, TheDeviceIdIsThePlatformsIdentifier) {
    Device().deviceUniqueIdentifier = "device-42";
    EXPECT_EQ(Utility::GetDeviceID(), "device-42");
}

TEST_F(UtilityTest, RandomDrawsGoThroughTheInjectedSource) {
    std::vector<std::pair<int, int>> asked;
    // The source receives a range whose upper end is excluded. Returning hi − 1 therefore gives
    // 100 for the range 0 to 101, the highest value GetProbability100 can return.
    Utility::SetRandomSource([&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        return hi - 1;
    });
    EXPECT_EQ(Utility::GetProbability100(), 100);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(0, 101));

    // Always drawing the last index: i swaps with n − 1 each time.
    std::vector<int> list{0, 1, 2, 3};
    asked.clear();
    Utility::ShuffleList(list);
    // Swapping each position with index 3 in turn gives 3 1 2 0, then 3 0 2 1, then 3 0 1 2; the
    // last swap is with itself. Each draw covers the whole list, as the recorded ranges show.
    EXPECT_EQ(list, (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));

    // Only the first n entries take part.
    std::optional<std::vector<int>> array = std::vector<int>{0, 1, 2, 3};
    Utility::ShuffleArray(array, 2);
    // With n = 2 the first swap exchanges entries 0 and 1 and the second leaves entry 1 in place;
    // the rest is not touched.
    EXPECT_EQ(*array, (std::vector<int>{1, 0, 2, 3}));
}

TEST_F(UtilityTest, TheBuiltInSourceIsReproducibleAndCoversBothEnds) {
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) first.push_back(Utility::GetProbability100());
    // Passing null restores the built-in source at its starting point, so the second run repeats
    // the first.
    Utility::SetRandomSource(nullptr);
    std::vector<int> second;
    for (int i = 0; i < 2000; ++i) second.push_back(Utility::GetProbability100());
    EXPECT_EQ(first, second);
    // With 101 possible values, 2000 draws make missing either end extremely unlikely, and the
    // repeatable sequence keeps the outcome from changing between runs.
    EXPECT_EQ(*std::min_element(first.begin(), first.end()), 0);
    EXPECT_EQ(*std::max_element(first.begin(), first.end()), 100);

    std::vector<int> deck{1, 2, 3, 4, 5, 6, 7, 8};
    Utility::ShuffleList(deck);
    // Sorting the shuffled deck must give back the original, which proves that nothing was lost or
    // duplicated.
    std::sort(deck.begin(), deck.end());
    EXPECT_EQ(deck, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(UtilityTest, ListHelpersAddOnlyWhatIsMissingAndRemoveEveryOccurrence) {
    std::vector<int> list{1, 2};
    EXPECT_TRUE(Utility::AddListNotContains(list, 3));
    EXPECT_FALSE(Utility::AddListNotContains(list, 2));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));

    // Compared against the growing list: a repeated new element is added once.
    Utility::AddRangeListNotContains(list, std::vector<int>{4, 2, 4, 5});
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
    // The list is both source and target here; all its entries are already present, so it must not
    // grow.
    Utility::AddRangeListNotContains(list, list);
    EXPECT_EQ(list.size(), 5u);

    std::vector<int> many{1, 2, 1, 3, 2, 1};
    Utility::ExceptList(many, std::vector<int>{1, 2, 9});
    EXPECT_EQ(many, (std::vector<int>{3}));
    // Both arguments are the same vector, so the values to remove must not disappear while they
    // are still being compared.
    Utility::ExceptList(many, many);
    EXPECT_TRUE(many.empty());
}

TEST_F(UtilityTest, ArrayHelpersKeepAbsentArraysApartFromEmptyOnes) {
    // Resizing, appending an array and removing leave an absent array absent. Only adding a single
    // element creates one.
    std::optional<std::vector<int>> absent;
    Utility::ArrayResize(absent, 3);
    EXPECT_FALSE(absent.has_value());
    Utility::ArrayAdd(absent, std::vector<int>{1, 2});
    EXPECT_FALSE(absent.has_value());
    Utility::ArrayRemove(absent, 1);
    EXPECT_FALSE(absent.has_value());
    Utility::ArrayAdd(absent, 7);
    ASSERT_TRUE(absent.has_value());
    EXPECT_EQ(*absent, (std::vector<int>{7}));

    std::optional<std::vector<int>> array = std::vector<int>{1, 2, 3};
    Utility::ArrayAdd(array, std::vector<int>{4, 5});
    EXPECT_EQ(*array, (std::vector<int>{1, 2, 3, 4, 5}));
    Utility::ArrayResize(array, 7);
    // Growing fills the new places with the element type's default, and shrinking drops entries
    // from the end.
    EXPECT_EQ(*array, (std::vector<int>{1, 2, 3, 4, 5, 0, 0}));
    Utility::ArrayResize(array, 2);
    EXPECT_EQ(*array, (std::vector<int>{1, 2}));

    std::vector<std::string> names{"a", "b", "a"};
    // Removes just the first match, unlike ExceptList, which takes out every occurrence.
    Utility::ArrayRemove(names, "a");
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a"}));
    Utility::ArrayRemove(names, "z");
    EXPECT_EQ(names.size(), 2u);
    // Appending a vector to itself must double it once, even though the source grows with the
    // target.
    Utility::ArrayAdd(names, names);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "b", "a"}));

    errors.clear();
    // A negative length is refused with one error and the contents stay as they were.
    Utility::ArrayResize(names, -1);
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(UtilityTest, ArrayCopyMakesANewArrayOfTheAskedLength) {
    const std::optional<std::vector<int>> source = std::vector<int>{1, 2, 3};
    std::optional<std::vector<int>> destination = std::vector<int>{9, 9, 9, 9, 9};

    // Without a length the destination takes the source's size, so five old entries become three.
    // A given length cuts the source or pads it with zeros.
    Utility::ArrayCopy(source, destination);
    EXPECT_EQ(*destination, (std::vector<int>{1, 2, 3}));
    Utility::ArrayCopy(source, destination, 2);
    EXPECT_EQ(*destination, (std::vector<int>{1, 2}));
    Utility::ArrayCopy(source, destination, 5);
    EXPECT_EQ(*destination, (std::vector<int>{1, 2, 3, 0, 0}));
    Utility::ArrayCopy(source, destination, 0);
    EXPECT_TRUE(destination->empty());

    std::optional<std::vector<int>> untouched = std::vector<int>{4};
    // An absent source leaves the destination alone instead of clearing it.
    Utility::ArrayCopy(std::optional<std::vector<int>>(), untouched);
    EXPECT_EQ(*untouched, (std::vector<int>{4}));

    std::optional<std::vector<int>> fresh;
    Utility::ArrayCopy(source, fresh, 1);
    EXPECT_EQ(fresh, (std::vector<int>{1}));
}

TEST_F(UtilityTest, VerifyIsRangeNeedsAContainerAndAnIndexInside) {
    const std::vector<int> list{1, 2};
    const std::optional<std::vector<int>> absent;
    const std::vector<int>* none = nullptr;
    const std::array<int, 3> fixed{};
    EXPECT_TRUE(Utility::VerifyIsRange(list, 0));
    EXPECT_TRUE(Utility::VerifyIsRange(list, 1));
    EXPECT_FALSE(Utility::VerifyIsRange(list, 2));
    EXPECT_FALSE(Utility::VerifyIsRange(list, -1));
    EXPECT_TRUE(Utility::VerifyIsRange(&list, 1));
    // A null pointer and an absent optional count as having no valid index, so callers can ask
    // without checking for them first.
    EXPECT_FALSE(Utility::VerifyIsRange(none, 0));
    EXPECT_FALSE(Utility::VerifyIsRange(absent, 0));
    EXPECT_TRUE(Utility::VerifyIsRange(fixed, 2));
}

TEST_F(UtilityTest, JsonArraysRoundTripThroughTheItemsEnvelope) {
    EXPECT_EQ(Utility::ToJson(std::vector<int>{1, 2, 3}), R"({"Items":[1,2,3]})");
    // An absent array is written like an empty one, so the difference is lost in the text.
    EXPECT_EQ(Utility::ToJson(std::optional<std::vector<int>>()), R"({"Items":[]})");

    const std::vector<Reward> rewards{{"daily", 90}, {"build", -90}};
    const std::string text = Utility::ToJson(rewards);
    // "coin" comes before "id" because nlohmann::json keeps object keys sorted, whatever order
    // to_json names them in.
    EXPECT_EQ(text, R"({"Items":[{"coin":90,"id":"daily"},{"coin":-90,"id":"build"}]})");
    EXPECT_EQ(Utility::FromJson<Reward>(text), rewards);
    EXPECT_EQ(Utility::FromJson<std::string>(R"({"Items":["가","b"]})"),
              (std::vector<std::string>{"가", "b"}));
    // A missing "Items" key reads as an empty array without an error, unlike the malformed texts
    // in the next test.
    EXPECT_EQ(Utility::FromJson<int>("{}"), std::vector<int>());
    EXPECT_TRUE(errors.empty());
}

TEST_F(UtilityTest, ABadJsonArrayLogsAnErrorAndGivesNoArray) {
    // In order: no JSON at all, a cut-off text, "Items" that is not an array, a reward without
    // "coin", and a bare array without the envelope. Each gives nullopt, which stays distinct from
    // an empty array.
    const char* bad[] = {
        "not json", R"({"Items":[1,2)", R"({"Items":"x"})", R"({"Items":[{"id":"a"}]})", R"([1,2])",
    };
    for (const char* text : bad) {
        errors.clear();
        EXPECT_EQ(Utility::FromJson<Reward>(text), std::nullopt) << text;
        EXPECT_EQ(errors.size(), 1u) << text;
    }
    errors.clear();
    // A lone 0xFF byte is not valid UTF-8, so the text cannot be serialized; the failure becomes
    // an empty string and one logged error.
    EXPECT_EQ(Utility::ToJson(std::vector<std::string>{"\xFF"}), "");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(UtilityTest, TheIgnoreListHoldsTheEditorsBookkeepingNames) {
    EXPECT_TRUE(Utility::CheckIgnoreList("seqKey"));
    EXPECT_TRUE(Utility::CheckIgnoreList("value__"));
    // The match is case-sensitive, so this spelling is not on the list.
    EXPECT_FALSE(Utility::CheckIgnoreList("seqkey"));
    EXPECT_FALSE(Utility::CheckIgnoreList(""));
    // No output is checked here; the call has to compile for a plain struct and return.
    Utility::PrintFieldInfos(Reward{});
}

}  // namespace
}  // namespace Quorvane
