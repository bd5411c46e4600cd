#pragma once
// A font as the game names it: an installed font family at a size. The backend turns it into
// glyphs; the game never loads font files itself.
#include <string>

namespace Quorvane {

struct Font {
    std::string name;
    int size = 16;
    bool operator==(const Font&) const = default;
};

}  // namespace Quorvane
