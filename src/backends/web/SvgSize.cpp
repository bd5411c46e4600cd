/*
 * Finds a picture's size by scanning the text of the root svg tag, without a full XML parse.
 * SvgIntrinsicSize asks RootAttribute for width and height and PixelLength for their values, and
 * turns to the view box when either is missing, not in pixels or not positive.
 */
#include "backends/web/SvgSize.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

namespace Quorvane {
namespace {

// The value of attribute `name` of the document's root element, if it has one.
std::optional<std::string> RootAttribute(std::string_view document, std::string_view name) {
    const std::size_t open = document.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = document.find('>', open);
    // Only the root's own tag is searched, so a width on an inner element is not taken for the
    // picture's; without a closing '>' the rest of the document counts as the tag.
    const std::string_view tag = document.substr(open, close == std::string_view::npos ? close : close - open);
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // a whole attribute name: preceded by a space, followed by '='
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t');
        std::size_t eq = at + name.size();
        while (eq < tag.size() && tag[eq] == ' ') ++eq;
        // A match inside a longer name is passed over and the search goes on: in "stroke-width"
        // the name follows a '-', not a space.
        if (!starts || eq >= tag.size() || tag[eq] != '=') continue;
        std::size_t quote = eq + 1;
        while (quote < tag.size() && tag[quote] == ' ') ++quote;
        // The value must be quoted, and it ends at the same kind of quote that opened it.
        if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) return std::nullopt;
        const std::size_t end = tag.find(tag[quote], quote + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(tag.substr(quote + 1, end - quote - 1));
    }
    return std::nullopt;
}

// A length in pixels ("56", "56px"); nothing for relative units or text that is not a number.
std::optional<float> PixelLength(const std::string& text) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return std::nullopt;
    const std::string unit(end);
    // strtof stops at the first character it cannot use, so "100%" leaves "%" here and is refused.
    if (!unit.empty() && unit != "px") return std::nullopt;
    return value;
}

}  // namespace

std::optional<Vec2> SvgIntrinsicSize(std::string_view document) {
    const auto width = RootAttribute(document, "width");
    const auto height = RootAttribute(document, "height");
    if (width && height) {
        const auto w = PixelLength(*width), h = PixelLength(*height);
        if (w && h && *w > 0 && *h > 0) return Vec2{*w, *h};
    }
    if (const auto viewBox = RootAttribute(document, "viewBox")) {
        std::string numbers = *viewBox;
        // The numbers may be parted by commas or spaces: "0,0,48,24" becomes "0 0 48 24" and gives
        // 48 × 24.
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        std::istringstream in(numbers);
        float x = 0, y = 0, w = 0, h = 0;
        if (in >> x >> y >> w >> h && w > 0 && h > 0) return Vec2{w, h};
    }
    return std::nullopt;
}

}  // namespace Quorvane
