/*
 * Builds the text block for a log line's context objects. MakeContext lets each DumpArg append
 * itself in order to one string, and the templates in the header call back here for the parts that
 * depend on no dumped type: indentation, number text, short type names and the null line. The
 * helpers keep no state between calls.
 */
#include "framework/ObjectDump.h"

#include <cxxabi.h>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/FloatText.h"

namespace Quorvane::ObjectDump {
namespace detail {
namespace {

// Numbers read the way the platform prints them: shortest round-trip digits, plain notation for
// exponents from -4 up to 14, otherwise "1.5E+20" with at least two exponent digits.
template <class F>
std::string ShortestText(F value) {
    // Answered first because the parsing below needs digits and an 'e', which these values lack.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    const std::string text = FloatText::Scientific(value);
    std::string_view sci(text);

    std::string out;
    std::size_t pos = 0;
    if (!sci.empty() && sci[0] == '-') {
        out += '-';
        pos = 1;
    }
    // The text must contain an 'e': its position ends the digit loop and starts the exponent.
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (std::size_t i = pos; i < ePos; ++i) {
        if (sci[i] != '.') digits += sci[i];
    }
    const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());

    // With the point removed, the exponent alone places it: 1234.5 has digits 12345 and exponent
    // 3, so four digits go before the point. 1500 has digits 15 and is padded with two zeros;
    // 0.00015 has exponent -4 and gets three zeros after "0.".
    if (exponent >= -4 && exponent < 15) {
        if (exponent >= 0) {
            const auto intDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits);
                out += '.';
                out += digits.substr(intDigits);
            }
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }

    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    // Pads to two digits, so 0.00001 reads "1E-05".
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace

void AppendIndent(std::string& out, int indent) {
    // The guard also keeps a negative indent from becoming a huge count in the cast.
    if (indent > 0) out.append(static_cast<std::size_t>(indent) * 4, ' ');
}

std::string FloatText(float value) {
    return ShortestText(value);
}
std::string DoubleText(double value) {
    return ShortestText(value);
}

std::string ShortTypeName(std::string_view qualified) {
    // The last "::"-separated segment outside any brackets.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == '<' || c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == '>' || c == ')' || c == ']' || c == '}') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            // Moves only at depth 0, so a "::" inside template arguments is ignored:
            // "Quorvane::Box<Quorvane::Vec2>" yields the segment "Box<Quorvane::Vec2>".
            start = i + 2;
            ++i;
        }
    }
    std::string_view segment = qualified.substr(start);

    // Template arguments become the platform's arity suffix: Box<int, float> -> Box`2.
    const std::size_t open = segment.find('<');
    if (open == std::string_view::npos || open == 0) return std::string(segment);
    int arity = 1;
    depth = 0;
    for (std::size_t i = open; i < segment.size(); ++i) {
        const char c = segment[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            if (--depth == 0) break;
        } else if (c == ',' && depth == 1) {
            // Counts only the outermost commas: Box<Pair<int, int>, float> gives 2, as the inner
            // comma sits at depth 2.
            ++arity;
        }
    }
    return std::string(segment.substr(0, open)) + "`" + std::to_string(arity);
}

std::string RttiShortName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw RTTI name when demangling fails.
    std::string name = (status == 0 && demangled) ? ShortTypeName(demangled) : ShortTypeName(type.name());
    // __cxa_demangle allocates with malloc, so the buffer is freed here, after the name has been
    // copied; freeing null does nothing.
    std::free(demangled);
    return name;
}

void AppendNullContext(std::string& out, std::size_t index) {
    out += "parameter[";
    out += std::to_string(index);
    out += "]이 null입니다\n";
}

}  // namespace detail

std::string MakeContext(std::span<const DumpArg> contexts) {
    std::string out;
    // The index goes along so that a null context can report its position.
    for (std::size_t i = 0; i < contexts.size(); ++i) contexts[i].WriteTo(out, i);
    return out;
}

}  // namespace Quorvane::ObjectDump
