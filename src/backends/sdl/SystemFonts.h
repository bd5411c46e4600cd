#pragma once
// Finding the operating system's fonts through fontconfig. The game ships no font of its
// own: it prefers a family named exactly "Arial" when the system has one, and it always
// needs a font that covers Hangul, because Korean and English stand side by side in its
// texts. The game draws every text in the bold face of those families: its labels sit on
// coloured buttons and busy art, where a regular face's thin strokes break up on a phone. SDL_ttf does no fallback between fonts, so the text renderer takes both: the
// primary font for every glyph it has, the Hangul font for the rest.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Quorvane {

struct SystemFont {
    std::string family;
    std::filesystem::path file;
    int faceIndex = 0;  // the face inside a font collection (.ttc)
};

struct GameFonts {
    std::optional<SystemFont> primary;   // "Arial" (bold) if present, else the Hangul font (bold)
    std::optional<SystemFont> fallback;  // the Hangul font when it is not the primary
};

namespace SystemFonts {

enum class FontWeight { Regular, Bold };

// An installed scalable font whose family is exactly this name (no substitutes), in the face of
// that weight when the family has one, else its regular face.
std::optional<SystemFont> FindFamily(const std::string& family, FontWeight weight = FontWeight::Regular);
// The best installed scalable font that covers the language (fontconfig's "lang", e.g. "ko"),
// preferring a face of that weight.
std::optional<SystemFont> FindForLanguage(const std::string& language, FontWeight weight = FontWeight::Regular);
// The family names of every installed scalable font, each once, in fontconfig's order.
std::vector<std::string> InstalledFamilies();
// The fonts the game draws its texts with (bold faces), looked up once per process.
const GameFonts& ForGame();

}  // namespace SystemFonts
}  // namespace Quorvane
