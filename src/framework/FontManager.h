#pragma once
// The font every localised text uses. The game ships no font: at start-up it takes the
// operating system's "Arial" when one is installed, else the first installed font, at size 16,
// and sets it on every localised text that exists then. Texts created later keep the font of
// their template.
//
// Which fonts are installed is the backend's knowledge, handed over through
// SetInstalledFontSource. No backend hands one over today: the list is empty, no font is chosen,
// and every text is drawn in the renderer's own choice (the SDL backend asks fontconfig for a
// font with Hangul), which a font picked here by family name ("Arial", or the first installed,
// often without Hangul) would only make worse for Korean texts.
//
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/Font.h"
#include "framework/Singleton.h"

namespace Quorvane {

class FontManager : public SingletonForSceneObject<FontManager> {
public:
    static constexpr const char* PREFERRED_FONT = "Arial";
    static constexpr int SYSTEM_FONT_SIZE = 16;

    using InstalledFontSource = std::function<std::vector<std::string>()>;
    // Where the installed font families come from, in the operating system's order; an empty
    // source means none are known.
    static void SetInstalledFontSource(InstalledFontSource source_);

    std::optional<Font> currentFont;

    // Start-up: the game's own font if it had one, else the system font, applied with SetFont.
    void Initialize();
    // Makes the font current and sets it on every localised text that exists now, whatever its
    // font type.
    void SetFont(std::optional<Font> font_);
    // "Arial" when installed, else the first installed font, at size 16; none without fonts.
    std::optional<Font> GetSystemFont() const;
    // The game's own font: it has none.
    std::optional<Font> GetFont() const { return std::nullopt; }
};

}  // namespace Quorvane
