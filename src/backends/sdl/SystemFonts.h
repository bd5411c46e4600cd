#pragma once
// Finding the operating system's fonts through fontconfig. The game ships no font of its
// own: it prefers a family named exactly "Arial" when the system has one, and it always
// needs a font that covers Hangul, because Korean and English stand side by side in its
// texts. SDL_ttf does no fallback between fonts, so the text renderer takes both: the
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
    std::optional<SystemFont> primary;   // "Arial" if present, else the Hangul font
    std::optional<SystemFont> fallback;  // the Hangul font when it is not the primary
};

namespace SystemFonts {

// An installed scalable font whose family is exactly this name (no substitutes).
std::optional<SystemFont> FindFamily(const std::string& family);
// The best installed scalable font that covers the language (fontconfig's "lang", e.g. "ko").
std::optional<SystemFont> FindForLanguage(const std::string& language);
// The family names of every installed scalable font, each once, in fontconfig's order.
std::vector<std::string> InstalledFamilies();
// The fonts the game draws its texts with, looked up once per process.
const GameFonts& ForGame();

}  // namespace SystemFonts
}  // namespace Quorvane
