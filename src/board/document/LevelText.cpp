/*
 * Cuts document text into views and turns pieces into bounded int32 values. SplitSections builds
 * on Split, NumberOrZero on ParseNumber, and the arithmetic on Saturate, which clamps a result
 * computed in 64 bits. A bad number comes back from ParseNumber as nothing, leaving the caller to
 * report it or take 0.
 */
#include "board/document/LevelText.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "board/model/BoardPosition.h"

namespace Quorvane::LevelText {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        // The rest after the last separator is pushed even when empty, so the result has at least
        // one piece and callers may index [0].
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<int32_t> ParseNumber(std::string_view text) {
    // std::from_chars takes a minus but no plus, so the plus is dropped here; the second check
    // refuses "+-3", which would otherwise read as -3.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping early counts as failure: "12a" gives nothing, not 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int32_t NumberOrZero(std::string_view text) {
    return ParseNumber(text).value_or(0);
}

std::optional<int32_t> DigitValue(char c) {
    if (c < '0' || c > '9') return std::nullopt;
    return c - '0';
}

std::vector<Section> SplitSections(std::string_view text) {
    std::vector<Section> sections;
    for (const std::string_view piece : Split(text, '^')) {
        Section section;
        section.text = piece;
        if (!piece.empty()) section.kind = piece.front();
        // Only the first "=" splits: "K=a=b" has the value "a=b".
        if (const size_t eq = piece.find('='); eq != std::string_view::npos) {
            section.hasValue = true;
            section.value = piece.substr(eq + 1);
        }
        sections.push_back(section);
    }
    return sections;
}

namespace {
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

int32_t SaturatingAdd(int32_t a, int32_t b) {
    return Saturate(int64_t{a} + int64_t{b});
}
int32_t SaturatingMultiply(int32_t a, int32_t b) {
    return Saturate(int64_t{a} * int64_t{b});
}
int32_t BoardRowOf(int32_t documentRow) {
    // Subtracting the lowest int32 would overflow in 32 bits; in 64 bits the result clamps to the
    // int32 maximum.
    return Saturate(int64_t{BoardSize::height} - 1 - int64_t{documentRow});
}

std::string Quote(std::string_view text) {
    constexpr size_t kLongest = 40;
    std::string quoted = "\"";
    if (text.size() > kLongest) {
        quoted.append(text.substr(0, kLongest));
        quoted += "...";
    } else {
        quoted.append(text);
    }
    quoted += '"';
    return quoted;
}

}  // namespace Quorvane::LevelText
