/*
 * Chooses a font from the names an installed-font callback returns and hands it to the live
 * localised texts. Initialize runs the choice and passes its result, which may be none, to
 * SetFont.
 */
#include "framework/FontManager.h"

#include <algorithm>

#include "framework/LocalizationText.h"

namespace Quorvane {
namespace {
// A function-local static is built on first use, so the source can be set before any manager
// exists.
FontManager::InstalledFontSource& fontSource() {
    static FontManager::InstalledFontSource source;
    return source;
}
}  // namespace

void FontManager::SetInstalledFontSource(InstalledFontSource source_) {
    fontSource() = std::move(source_);
}

void FontManager::Initialize() {
    std::optional<Font> font = GetFont();
    if (!font) font = GetSystemFont();
    SetFont(font);
}

void FontManager::SetFont(std::optional<Font> font_) {
    currentFont = font_;
    for (LocalizationText* text : LocalizationText::All()) text->font = font_;
}

std::optional<Font> FontManager::GetSystemFont() const {
    std::vector<std::string> installed;
    // Calling an empty std::function throws, hence the test; the list then stays empty.
    if (fontSource()) installed = fontSource()();
    if (std::find(installed.begin(), installed.end(), PREFERRED_FONT) != installed.end())
        return Font{PREFERRED_FONT, SYSTEM_FONT_SIZE};
    if (installed.empty()) return std::nullopt;
    return Font{installed.front(), SYSTEM_FONT_SIZE};
}

}  // namespace Quorvane
