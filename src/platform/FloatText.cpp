#include "platform/FloatText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Quorvane::FloatText {
namespace {

// printf's %e text with the fewest digits that reads back as `value`: the same digits and the
// same layout (at least two exponent digits) as to_chars' shortest scientific form.
template <class F>
std::string ShortestE(F value, int maxPrecision) {
    char buf[64];
    for (int precision = 0; precision <= maxPrecision; ++precision) {
        std::snprintf(buf, sizeof(buf), "%.*e", precision, static_cast<double>(value));
        F back;
        if constexpr (sizeof(F) == sizeof(float))
            back = std::strtof(buf, nullptr);
        else
            back = std::strtod(buf, nullptr);
        if (back == value) break;
    }
    return buf;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string PortableScientific(double value) {
    return ShortestE(value, 16);
}

std::string PortableScientific(float value) {
    return ShortestE(value, 8);
}

std::from_chars_result PortableParse(std::string_view text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // What from_chars accepts: [-] then digits with an optional point, an optional exponent,
    // or inf / infinity / nan. strtod takes more (spaces, '+', hexadecimal), so the text is
    // measured here and strtod only reads a copy of the accepted part.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    auto matches = [&](const char* word) {
        const std::size_t n = std::strlen(word);
        if (static_cast<std::size_t>(last - p) < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if ((p[i] | 0x20) != word[i]) return false;
        return true;
    };
    const char* end = nullptr;
    if (matches("infinity")) {
        end = p + 8;
    } else if (matches("inf")) {
        end = p + 3;
    } else if (matches("nan")) {
        end = p + 3;
        if (end != last && *end == '(') {
            const char* q = end + 1;
            while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') end = q + 1;
        }
    } else {
        const char* q = p;
        bool digits = false;
        while (q != last && IsDigit(*q)) ++q, digits = true;
        if (q != last && *q == '.') {
            ++q;
            while (q != last && IsDigit(*q)) ++q, digits = true;
        }
        if (!digits) return {first, std::errc::invalid_argument};
        if (q != last && (*q == 'e' || *q == 'E')) {
            const char* e = q + 1;
            if (e != last && (*e == '+' || *e == '-')) ++e;
            if (e != last && IsDigit(*e)) {
                while (e != last && IsDigit(*e)) ++e;
                q = e;
            }
        }
        end = q;
    }
    const std::string accepted(first, end);
    errno = 0;
    const double parsed = std::strtod(accepted.c_str(), nullptr);
    // Out of range: from_chars leaves the value alone and says so.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

#if defined(__cpp_lib_to_chars)

std::string Scientific(double value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    return std::string(buf, result.ptr);
}

std::string Scientific(float value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    return std::string(buf, result.ptr);
}

std::from_chars_result Parse(std::string_view text, double& value) {
    return std::from_chars(text.data(), text.data() + text.size(), value);
}

#else

std::string Scientific(double value) {
    return PortableScientific(value);
}

std::string Scientific(float value) {
    return PortableScientific(value);
}

std::from_chars_result Parse(std::string_view text, double& value) {
    return PortableParse(text, value);
}

#endif

}  // namespace Quorvane::FloatText
