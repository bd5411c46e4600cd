#pragma once
// The object templates of the framework's own popups, built in code from the UI basics of the
// art (ui_panel, ui_button, ui_coin) and texts.
//
// Every popup template follows the same drawing rules, and the game's popups should too:
//   - all its pictures and texts are in the sorting layer "Popup" with order 0, so that the
//     manager's child order alone decides which popup is on top;
//   - its first child is "Dim": a screen-covering dark picture with a button that has no
//     listener, so that a touch anywhere outside the panel stops at the popup and never reaches
//     the buttons or the board beneath it.
#include <string>

#include "engine/Math.h"
#include "engine/Templates.h"

namespace Quorvane {

class Button;
class GameObject;
class Image;
class LocalizationText;

namespace PopupTemplates {

inline constexpr const char* SORTING_LAYER = "Popup";
inline constexpr float DIM_ALPHA = 0.6f;
inline constexpr float SCREEN_MARGIN = 12.0f;  // kept between a popup and the safe area's edge
inline constexpr Color INK{0.29f, 0.2f, 0.12f, 1};  // titles and texts on a panel: its brown outline

// Registers "PopupCommon", "PopupShop" and "PopupSettings", each unless a template of that name exists already.
void RegisterFrameworkTemplates();

// --- pieces for popup templates
// The screen-covering "Dim" child.
GameObject* AddDim(GameObject& root);
// A picture child; a zero size keeps the picture's own size.
Image* AddPicture(GameObject& parent, const std::string& name, const std::string& picture, float width,
                  float height);
// Binds the label to a string-table row: it gets the row's text in the language current when the
// popup is built (empty without loaded tables) and keeps it.
void BindLabel(LocalizationText& label, int stringId);
// The size of what a popup shows: the widest and the tallest of the pictures among its children
// other than "Dim" (its panels); zero when it has none.
Vec2 ContentSize(const GameObject& root);
// A text child in the popup's layer.
LocalizationText* AddText(GameObject& parent, const std::string& name, const std::string& text,
                          float fontSize);
// The "Panel" picture a popup draws its content on.
GameObject* AddPanel(GameObject& root, Vec2 size);
// A "Title" text in ink: one the popup writes itself, or bound to string-table row `textId`.
LocalizationText* AddTitle(GameObject& parent, const std::string& text, Vec3 at, float size);
LocalizationText* AddTitle(GameObject& parent, int textId, Vec3 at, float size);

struct ButtonParts {
    Button* button;
    LocalizationText* label;
};
// A button child with its label in the buttons' look (ButtonLabel); the label starts empty.
ButtonParts AddButton(GameObject& parent, const std::string& name, Vec3 position, Vec2 size);
// The same with the label bound to string-table row `labelId` (0: the text `symbol`, as "X").
ButtonParts AddButton(GameObject& parent, const std::string& name, int labelId, Vec3 position, Vec2 size,
                      const char* symbol = "");

// Registers the template unless one of that name exists already.
void RegisterOnce(const std::string& name, Templates::Builder builder);

}  // namespace PopupTemplates
}  // namespace Quorvane
