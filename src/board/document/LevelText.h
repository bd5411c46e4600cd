#pragma once
// The small helpers every level-document language shares: single-character separators and decimal
// numbers. Views point into the caller's text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvane::LevelText {

// Split at every `separator`; "" gives one empty piece, "a-" gives "a" and "".
std::vector<std::string_view> Split(std::string_view text, char separator);

// A decimal int32 ("12", "-3", "+4"), or nothing when the text is not one (white space, other
// characters, out of range).
std::optional<int32_t> ParseNumber(std::string_view text);

// The game's reading of a number: one that does not parse is 0.
int32_t NumberOrZero(std::string_view text);

// The value of a single decimal digit character, or nothing.
std::optional<int32_t> DigitValue(char c);

// One "^"-separated section of system_data or mission_data: KEY "=" VALUE, the key's first
// character selecting what the section holds.
struct Section {
    std::string_view text;   // the whole section
    char kind = '\0';        // first character, '\0' for an empty section
    bool hasValue = false;   // an "=" was found
    std::string_view value;  // after the first "="
};
std::vector<Section> SplitSections(std::string_view text);

// a + b, held at the int32 limits instead of overflowing (documents may hold any number).
int32_t SaturatingAdd(int32_t a, int32_t b);
int32_t SaturatingMultiply(int32_t a, int32_t b);

// The board row of a document row, held at the int32 limits for absurd rows.
int32_t BoardRowOf(int32_t documentRow);

// The text quoted for an error message, shortened when it is long.
std::string Quote(std::string_view text);

}  // namespace Quorvane::LevelText
