/*
 * Implements the text formatter, text shortening, device-quality guess and random draws declared
 * in Utility.h. A format call runs from FormatShared through Compose, which splits the format into
 * literal text and placeholders, to FormatValue, which picks a number style by the argument's
 * type. Errors on that path travel as FormatError and end in FormatShared. The quality, the random
 * source and its state, and the string builder are process-wide and have no locking.
 */
#include "framework/Utility.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "platform/Device.h"

namespace Quorvane {
namespace {

// Holds the last guess; it is not refreshed until SetDeviceQuality runs again.
E_DeviceQuality g_eDeviceQuality = E_DeviceQuality::Low;

// The built-in random source: splitmix64 from a fixed seed, so that runs without the game's
// generator are still reproducible.
constexpr std::uint64_t kDefaultSeed = 0x5175'6f72'7661'6e65ULL;
std::uint64_t g_randomState = kDefaultSeed;
// While this is empty, draws come from NextRandom.
Utility::RandomSource g_randomSource;

// Each call moves the state on by a fixed step and scrambles a copy of it, so the sequence depends
// on nothing but the seed and the number of calls. The unsigned arithmetic is meant to wrap.
std::uint64_t NextRandom() {
    std::uint64_t z = (g_randomState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// --- UTF-8 walking: a malformed byte counts as one character of its own.
std::size_t CharLength(std::string_view text, std::size_t pos) {
    // The caller must pass pos < text.size(). The result is at least 1, which keeps the walking
    // loops moving forward, and it never reaches past the end of the text. 0xC0 and 0xC1 cannot
    // start a valid character, so the two-byte range begins at 0xC2.
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t len = 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
    }
    if (pos + len > text.size()) return 1;
    for (std::size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(text[pos + k]) & 0xC0) != 0x80) return 1;
    }
    return len;
}

// --- composite formatting
struct FormatError {
    // Thrown by the formatting helpers with the reason alone; FormatShared adds the whole format
    // text when it logs the error.
    std::string what;
};

// Puts a comma wherever the number of integer digits still to come is a multiple of three. For
// "-1234567.50" start is 1 and end is 8, so commas go before indexes 2 and 5: "-1,234,567.50".
// Sign and fraction are copied as they are.
std::string Grouped(std::string_view digits) {
    // digits: an optional '-', integer digits, optional fraction.
    const std::size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    std::size_t end = digits.find('.');
    if (end == std::string_view::npos) end = digits.size();
    std::string out(digits.substr(0, start));
    for (std::size_t i = start; i < end; ++i) {
        if (i > start && (end - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    out += digits.substr(end);
    return out;
}

// The largest double has 309 integer digits; with a sign, a point and the 99 decimals that
// FormatPrecision allows, that makes 410 characters, which fit the buffer.
std::string FixedText(double value, int decimals) {
    char buf[512];
    std::snprintf(buf, sizeof(buf), "%.*f", decimals, value);
    return buf;
}

// Reads the digits after the format letter: "D3" gives 3, a bare "D" gives the fallback. The limit
// is tested inside the loop, so a long run of digits is refused before n can overflow.
int FormatPrecision(std::string_view fmt, int fallback) {
    if (fmt.size() <= 1) return fallback;
    int n = 0;
    for (char c : fmt.substr(1)) {
        if (c < '0' || c > '9') throw FormatError{"bad precision in \"" + std::string(fmt) + "\""};
        n = n * 10 + (c - '0');
        if (n > 99) throw FormatError{"precision over 99 in \"" + std::string(fmt) + "\""};
    }
    return n;
}

// "00" pads the integer part, "0.00" also fixes two decimals ('#' after the point: optional).
bool CustomPattern(std::string_view fmt, int& intDigits, int& fixedDecimals, int& optionalDecimals) {
    // The outputs mean something only when the result is true. "00.0#" gives 2, 1 and 1. A '#'
    // before the point is accepted without being counted, a '0' after a fractional '#' is refused,
    // and so is a pattern with nothing before the point.
    intDigits = fixedDecimals = optionalDecimals = 0;
    const std::size_t point = fmt.find('.');
    const std::string_view head = fmt.substr(0, point);
    if (head.empty()) return false;
    for (char c : head) {
        if (c == '0') {
            ++intDigits;
        } else if (c != '#') {
            return false;
        }
    }
    if (point == std::string_view::npos) return true;
    for (char c : fmt.substr(point + 1)) {
        if (c == '0' && optionalDecimals == 0) {
            ++fixedDecimals;
        } else if (c == '#') {
            ++optionalDecimals;
        } else {
            return false;
        }
    }
    return true;
}

std::string Custom(double value, int intDigits, int fixedDecimals, int optionalDecimals) {
    // Formats with all decimals first, then takes the optional ones away again, so rounding
    // happens once at full pattern length. With "00.0#", 2.5 goes from "2.50" to "2.5" and is then
    // padded to "02.5".
    std::string text = FixedText(value, fixedDecimals + optionalDecimals);
    if (optionalDecimals > 0) {
        std::size_t keep = text.size();
        // At most optionalDecimals zeros are dropped, so the fixed decimals survive: 1 with "0.0#"
        // stays "1.0". The point itself can end up last only when there are no fixed decimals, as
        // for 3 with "0.##".
        for (int k = 0; k < optionalDecimals && text[keep - 1] == '0'; ++k) --keep;
        text.resize(keep);
        if (text.back() == '.') text.pop_back();
    }
    const bool negative = !text.empty() && text[0] == '-';
    std::size_t intLen = text.find('.');
    if (intLen == std::string::npos) intLen = text.size();
    if (negative) --intLen;
    // The width counts integer digits only, so the sign is left out of intLen and the zeros go in
    // behind it.
    if (static_cast<int>(intLen) < intDigits) {
        text.insert(negative ? 1 : 0, static_cast<std::size_t>(intDigits) - intLen, '0');
    }
    // A pattern with no '0' before the point asks for no integer digit: 0.5 with "#.##" becomes
    // ".5".
    if (intDigits == 0 && text.starts_with("0.")) text.erase(0, 1);
    return text;
}

// Handles the styles that need exact integer digits. An empty result tells FormatValue to try the
// number styles instead; it cannot be mistaken for a value, since the integer styles give at least
// one digit.
template <class I>
std::string IntegerText(I value, std::string_view fmt) {
    if (fmt.empty() || fmt == "G" || fmt == "g") return std::to_string(value);
    const char kind = fmt[0];
    if (kind == 'D' || kind == 'd') {
        const int width = FormatPrecision(fmt, 0);
        const bool negative = value < 0;
        // The sign is cut from the text instead of negating the value, because the smallest long
        // long has no positive counterpart. -5 with "D3" gives "-005".
        std::string digits = negative ? std::to_string(value).substr(1) : std::to_string(value);
        if (static_cast<int>(digits.size()) < width)
            digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }
    if (kind == 'X' || kind == 'x') {
        const int width = FormatPrecision(fmt, 0);
        char buf[32];
        // A negative value is printed as its 64-bit two's complement, so -1 gives sixteen F digits
        // whatever integer type the caller passed. 255 with "X4" gives "00FF".
        std::snprintf(buf, sizeof(buf), kind == 'X' ? "%" PRIX64 : "%" PRIx64,
                      static_cast<std::uint64_t>(value));
        std::string digits = buf;
        if (static_cast<int>(digits.size()) < width)
            digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
        return digits;
    }
    return std::string();  // not an integer format: handled as a number below
}

// The caller supplies defaultText, made from the value in its own type, because a float or a large
// integer widened to double here could print differently. "G" and "R" are accepted only without a
// precision; "G5" ends in the exception below.
std::string NumberText(double value, std::string_view fmt, const std::string& defaultText) {
    if (fmt.empty() || fmt == "G" || fmt == "g" || fmt == "R" || fmt == "r") return defaultText;
    const char kind = fmt[0];
    if (kind == 'F' || kind == 'f') return FixedText(value, FormatPrecision(fmt, 2));
    if (kind == 'N' || kind == 'n') return Grouped(FixedText(value, FormatPrecision(fmt, 2)));
    int intDigits = 0, fixedDecimals = 0, optionalDecimals = 0;
    if (CustomPattern(fmt, intDigits, fixedDecimals, optionalDecimals)) {
        return Custom(value, intDigits, fixedDecimals, optionalDecimals);
    }
    throw FormatError{"unsupported format \"" + std::string(fmt) + "\""};
}

// Text ignores its format, whole numbers try the integer styles before the number styles, and
// floating-point values refuse D and X with an error of their own.
std::string FormatValue(const FormatArg& arg, std::string_view fmt) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return v;  // text takes no format
            } else if constexpr (std::is_integral_v<V>) {
                std::string text = IntegerText(v, fmt);
                if (!text.empty()) return text;
                return NumberText(static_cast<double>(v), fmt, std::to_string(v));
            } else {
                if (!fmt.empty() && (fmt[0] == 'D' || fmt[0] == 'd' || fmt[0] == 'X' || fmt[0] == 'x')) {
                    throw FormatError{"format \"" + std::string(fmt) + "\" needs a whole number"};
                }
                return NumberText(static_cast<double>(v), fmt, ObjectDump::Text(v));
            }
        },
        arg.value());
}

// Moves i past the digits it reads, leaving it on the first character that is not one. The cap
// keeps n from overflowing and also limits how much padding an alignment can ask for.
std::size_t ReadNumber(std::string_view format, std::size_t& i, const char* what) {
    const std::size_t start = i;
    std::size_t n = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        n = n * 10 + static_cast<std::size_t>(format[i] - '0');
        if (n > 100000) throw FormatError{std::string(what) + " too large"};
        ++i;
    }
    if (i == start) throw FormatError{std::string("missing ") + what};
    return n;
}

void SkipSpaces(std::string_view format, std::size_t& i) {
    while (i < format.size() && format[i] == ' ') ++i;
}

// Appends as it goes, so out holds a partial result when this throws and the caller has to discard
// it.
void Compose(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatError{"unmatched '}'"};
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // Doubled braces are tested before a placeholder is opened, so "{{0}}" comes out as "{0}"
        // and uses no argument.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }

        ++i;
        // The index must follow the brace directly; spaces are skipped only after it and around
        // the alignment.
        const std::size_t index = ReadNumber(format, i, "argument index");
        SkipSpaces(format, i);
        long alignment = 0;
        if (i < format.size() && format[i] == ',') {
            ++i;
            SkipSpaces(format, i);
            const bool left = i < format.size() && format[i] == '-';
            if (left) ++i;
            const auto width = static_cast<long>(ReadNumber(format, i, "alignment"));
            alignment = left ? -width : width;
            SkipSpaces(format, i);
        }
        std::string_view fmt;
        if (i < format.size() && format[i] == ':') {
            // The format runs to the first '}', so it cannot contain a closing brace, not even a
            // doubled one.
            const std::size_t start = ++i;
            while (i < format.size() && format[i] != '}') ++i;
            fmt = format.substr(start, i - start);
        }
        if (i >= format.size() || format[i] != '}') throw FormatError{"unclosed '{'"};
        ++i;
        // Checked after the closing brace, so a placeholder that is both malformed and out of
        // range is reported as malformed.
        if (index >= args.size()) {
            throw FormatError{"argument {" + std::to_string(index) + "} missing, " +
                              std::to_string(args.size()) + " given"};
        }

        const std::string text = FormatValue(args[index], fmt);
        // A positive alignment pads on the left, a negative one on the right, and longer text is
        // never cut. 7 in "{0,5:D3}" gives two spaces and "007".
        const auto width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t pad = text.size() < width ? width - text.size() : 0;
        if (alignment > 0) out.append(pad, ' ');
        out += text;
        if (alignment < 0) out.append(pad, ' ');
    }
}

// Gives 0 when the text does not start with a digit. The bound on n stops the reading before an
// int could overflow.
int LeadingNumber(std::string_view text) {
    int n = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 100000) n = n * 10 + (text[i++] - '0');
    return n;
}

E_DeviceQuality IosQuality(std::string text) {
    static constexpr std::string_view kPrefix = "iPhone OS ";
    // Each pass shortens the text, so the loop ends. "iPhone OS 17.4" leaves "17.4", which reads
    // as 17 and gives High; text that does not then begin with a digit reads as 0 and gives Low.
    for (std::size_t at; (at = text.find(kPrefix)) != std::string::npos;) text.erase(at, kPrefix.size());
    // The whole major version, so that iOS 10 and later are not read as "1".
    const int major = LeadingNumber(text);
    if (major <= 6) return E_DeviceQuality::Low;
    if (major <= 7) return E_DeviceQuality::Medium;
    return E_DeviceQuality::High;
}

// "Android OS 5.1 / API-22 (LMY47D/...)": the three characters after the first '-' hold the API
// level; anything unreadable counts as level 0.
E_DeviceQuality AndroidQuality(std::string_view text) {
    int level = 0;
    if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
        // Three characters hold a three-digit level or a two-digit one with the space after it:
        // "22 " is trimmed to "22" and gives Medium. A one-digit level such as "9 (" fails the
        // digit test and counts as 0, which is Low just as 9 would be.
        std::string_view digits = text.substr(dash + 1, 3);
        while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
        while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
        const bool allDigits =
            !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (allDigits) level = LeadingNumber(digits);
    }
    if (level <= 18) return E_DeviceQuality::Low;
    if (level <= 22) return E_DeviceQuality::Medium;
    return E_DeviceQuality::High;
}

}  // namespace

// A value outside the enumeration gives an empty view.
std::string_view QuorvaneEnumName(E_DeviceQuality value) {
    switch (value) {
        case E_DeviceQuality::Low:
            return "Low";
        case E_DeviceQuality::Medium:
            return "Medium";
        case E_DeviceQuality::High:
            return "High";
    }
    return {};
}

std::string& Utility::stringBuilder() {
    // Created on first use, so it is ready even for code that runs during static initialisation.
    static std::string builder;
    return builder;
}

// Returns a copy because the next call clears the builder. For the same reason the format must not
// be a view into the builder, as it would be wiped before being read. Only FormatError is caught
// here; other exceptions pass through.
std::string Utility::FormatShared(std::string_view format, std::span<const FormatArg> args) {
    std::string& builder = stringBuilder();
    builder.clear();
    try {
        Compose(builder, format, args);
    } catch (const FormatError& error) {
        builder.clear();
        Debug::LogError("UseStringBuilder: " + error.what + " in \"" + std::string(format) + "\"");
        return std::string();
    }
    return builder;
}

void Utility::ClearStringBuilder() {
    stringBuilder().clear();
}

// Two positions are tracked: pos is where the current character starts, beforeLast where the
// previous one did. With "abcdef" and limit 4, 'e' brings the sum to 5 while beforeLast is 3, so
// the result is "abc..". Cuts fall on character starts and never split a UTF-8 sequence. A
// malformed byte counts 2.
std::string Utility::LimitByteString(std::string_view str, int nLimitByte_) {
    int sum = 0;
    std::size_t beforeLast = 0;  // end of character i − 2
    for (std::size_t pos = 0, i = 0; pos < str.size(); ++i) {
        const std::size_t len = CharLength(str, pos);
        const bool ascii = len == 1 && static_cast<unsigned char>(str[pos]) < 0x80;
        sum += ascii ? 1 : 2;
        if (sum > nLimitByte_) {
            if (i == 0) return "..";
            return std::string(str.substr(0, beforeLast)) + "..";
        }
        beforeLast = pos;
        pos += len;
    }
    return std::string(str);
}

// The whole text is walked before deciding, and cut is noted on the way. With "abcdef" and n = 4,
// cut is set to 3 when count is 3, and the final count of 6 gives "abc...". A negative limit turns
// even an empty text into "...".
std::string Utility::LimitLengthString(std::string_view str, int nLimitLength_) {
    std::size_t count = 0;
    std::size_t cut = 0;  // end of the first n − 1 characters
    for (std::size_t pos = 0; pos < str.size(); pos += CharLength(str, pos)) {
        if (static_cast<long>(count) == static_cast<long>(nLimitLength_) - 1) cut = pos;
        ++count;
    }
    if (static_cast<long>(count) <= static_cast<long>(nLimitLength_)) return std::string(str);
    if (nLimitLength_ <= 1) return "...";
    return std::string(str.substr(0, cut)) + "...";
}

void Utility::SetDeviceQuality() {
    const DeviceInfo& device = Device();
    switch (device.platform) {
        case RuntimePlatform::IPhonePlayer:
            g_eDeviceQuality = IosQuality(device.operatingSystem);
            break;
        case RuntimePlatform::Android:
            g_eDeviceQuality = AndroidQuality(device.operatingSystem);
            break;
        default:
            g_eDeviceQuality = E_DeviceQuality::High;
            break;
    }
}

E_DeviceQuality Utility::GetDeviceQuality() {
    return g_eDeviceQuality;
}

std::string Utility::GetDeviceID() {
    return Device().deviceUniqueIdentifier;
}

void Utility::SetRandomSource(RandomSource source) {
    g_randomSource = std::move(source);
    // Tests the stored function, since the parameter has been moved from. Installing a source
    // leaves the built-in state alone; only an empty one rewinds it to the start of its sequence.
    if (!g_randomSource) g_randomState = kDefaultSeed;
}

int Utility::RandomRange(int minInclusive, int maxExclusive) {
    // An empty range is answered before any draw, so it does not advance the sequence and the
    // installed source never sees one.
    if (maxExclusive <= minInclusive) return minInclusive;
    if (g_randomSource) return g_randomSource(minInclusive, maxExclusive);
    // The span is computed in 64 bits because it can exceed an int: from the smallest to the
    // largest int it is 4294967295.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextRandom() % span));
}

// The upper end is exclusive, hence 101. That makes 101 outcomes, so a test such as "< 50" holds
// for 50 of 101, not for exactly half.
int Utility::GetProbability100() {
    return RandomRange(0, 101);
}

// Compares whole names, case included: "seqKey" matches, "seqkey" does not.
bool Utility::CheckIgnoreList(std::string_view text) {
    return std::find(IGNORE_LIST.begin(), IGNORE_LIST.end(), text) != IGNORE_LIST.end();
}

void Utility::ResetForTesting() {
    g_eDeviceQuality = E_DeviceQuality::Low;
    // Passing an empty source both removes the installed one and reseeds the built-in one, so each
    // test starts from the same sequence.
    SetRandomSource(nullptr);
    ClearStringBuilder();
}

}  // namespace Quorvane
