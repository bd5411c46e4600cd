#pragma once
// A UI text that belongs to the localised UI.
//
// A text bound to a string-table row (stringTableID not 0) gets its text with its object
// template and keeps it: writing it at run time is refused with an error, so that a screen
// built for one language cannot be overwritten by code that forgot the binding. Unbound texts
// (stringTableID 0) are written freely, which is how code fills labels from the table.
//
// The font manager sets its font on every localised text that exists when the font changes;
// the backend draws with the font it finds for the game (see FontManager).
#include <optional>
#include <string>
#include <vector>

#include "engine/Graphics.h"
#include "framework/Font.h"

namespace Quorvane {

class LocalizationText : public Text {
public:
    enum class E_FontType : int { LOCALIZATION = 0, NORMAL = 1 };

    // Both are set on the object template.
    int stringTableID = 0;
    E_FontType eFontType = E_FontType::LOCALIZATION;
    // The font set by the font manager; none until it sets one.
    std::optional<Font> font;

    LocalizationText();
    ~LocalizationText() override;

    const std::string& GetText() const { return Text::text; }
    // Sets the text of an unbound element; a bound one logs "<object name> set stringTableId" and
    // keeps its text.
    void SetText(std::string strText_);

    // A bound text reads its row again, in the current language (a change of language).
    void ReadBoundRow();

    // Every localised text that exists now, oldest first.
    static const std::vector<LocalizationText*>& All();

private:
    // Writes go through SetText.
    using Text::text;
};

}  // namespace Quorvane
