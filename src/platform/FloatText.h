#pragma once
// Floating-point numbers to and from text, as std::to_chars and std::from_chars give them. Some
// standard libraries (the browser build's) have those only for integers; there the portable
// versions below stand in, giving the same text and the same values.
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace Quorvane::FloatText {

// The shortest scientific text that reads back as the same value ("1.5e+20", "1e-05"), as
// std::to_chars(first, last, value, std::chars_format::scientific) writes it. Finite values only.
std::string Scientific(double value);
std::string Scientific(float value);

// Reads a decimal number from the start of `text` as std::from_chars does with the general
// format: no leading spaces or '+', no hexadecimal; `end` is where the reading stopped.
std::from_chars_result Parse(std::string_view text, double& value);

// The portable versions, which the two above use only where the standard library lacks them.
std::string PortableScientific(double value);
std::string PortableScientific(float value);
std::from_chars_result PortableParse(std::string_view text, double& value);

}  // namespace Quorvane::FloatText
