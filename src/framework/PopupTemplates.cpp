/*
 * Builds the object trees of the common, shop and settings popups, and supplies the pieces they
 * are made of. RegisterFrameworkTemplates stores the three builders by name; a builder receives
 * the root, adds the dim picture before the frames and controls, then adds the popup component and
 * fills its fields with the widgets it made. Pictures and texts all pass through AddPicture and
 * AddText, which put them in the shared sorting layer. Positions are relative to the parent, so
 * controls placed on a panel move with it.
 */
#include "framework/PopupTemplates.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Templates.h"
#include "engine/Ui.h"
#include "framework/AnimatorPopup.h"
#include "framework/ButtonLabel.h"
#include "framework/LocalizationText.h"
#include "framework/PopupCommon.h"
#include "framework/PopupSettings.h"
#include "framework/PopupShop.h"
#include "framework/SettingsStrings.h"
#include "framework/TableManager.h"

namespace Quorvane::PopupTemplates {
namespace {

constexpr float kScreenCover = 4000;          // wider and taller than any screen in design units
constexpr int kShopTitle = 27;                // string-table id of the shop's title
constexpr float kMessageWidth = 410;          // the large frame (470 wide) less its border and air

// Starts in the small form with one button. The large frame and the left and right buttons are
// built too but left inactive, and the component receives pointers to both sets.
void BuildPopupCommon(GameObject& root) {
    root.AddComponent<CanvasGroup>();
    AddDim(root);
    GameObject* small = AddPicture(root, "SmallFrame", "ui_panel", 500, 270)->gameObject();
    GameObject* large = AddPicture(root, "LargeFrame", "ui_panel", 470, 360)->gameObject();
    large->SetActive(false);

    LocalizationText* desc = AddText(root, "Desc", "", 26);
    desc->color = INK;
    // A message breaks into lines inside the narrower of the two frames, whatever its language.
    desc->maxWidth = kMessageWidth;
    desc->wrap = true;

    // Adding half of 44 to the position gives 250.5 and 134.5, so the button fills the upper right
    // corner of the small frame, whose half sizes are 250 and 135.
    ButtonParts close = AddButton(root, "CloseButton", {228.5f, 112.5f, 0}, {44, 44});
    close.label->SetText("X");
    ButtonParts one = AddButton(root, "OneButton", {0, -80, 0}, {160, 48});
    // The pair spans x from -95 to -3 and from 5 to 97, a gap of 8. It lies over the area of
    // OneButton (-80 to 80), so the two sets are not meant to be active together.
    ButtonParts left = AddButton(root, "LeftButton", {-49, -65, 0}, {92, 44});
    ButtonParts right = AddButton(root, "RightButton", {51, -65, 0}, {92, 44});
    left.button->gameObject()->SetActive(false);
    right.button->gameObject()->SetActive(false);

    // The fields are filled only after AddComponent has returned, so code of the component that
    // reads them must run later than this builder.
    auto* popup = root.AddComponent<PopupCommon>();
    popup->smallObject = small;
    popup->largeObject = large;
    popup->descText = desc;
    popup->closeButton = close.button;
    popup->oneButton = one.button;
    popup->oneButtonText = one.label;
    popup->leftButton = left.button;
    popup->leftButtonText = left.label;
    popup->rightButton = right.button;
    popup->rightButtonText = right.label;
}

void BuildPopupShop(GameObject& root) {
    root.AddComponent<CanvasGroup>();
    AddDim(root);
    // Title, coin and buttons are children of the panel rather than of the root, so whatever moves
    // or scales the panel carries them along and leaves the dim picture alone.
    GameObject* panel = AddPanel(root, {420, 300});

    AddTitle(*panel, kShopTitle, {0, 105, 0}, 30);
    Image* sprite = AddPicture(*panel, "Sprite", "ui_coin", 96, 96);
    sprite->gameObject()->SetLocalPosition({0, 25, 0});
    // At 150 wide, the buttons span -165 to -15 and 15 to 165, which leaves 30 between them and 45
    // to each side of the 420 wide panel.
    ButtonParts cancel = AddButton(*panel, "ButtonCancel", {-90, -95, 0}, {150, 48});
    BindLabel(*cancel.label, Table_stringtableRow::CANCEL);
    ButtonParts apply = AddButton(*panel, "ButtonApply", {90, -95, 0}, {150, 48});
    BindLabel(*apply.label, Table_stringtableRow::OK);

    Animator* animator = PopupAnimations::AddTo(root, panel);
    auto* popup = root.AddComponent<PopupShop>();
    popup->animatorRoot = animator;
    popup->buttonApply = apply.button;
    popup->buttonCancel = cancel.button;
    popup->sprite = sprite;
}

// The settings window: one row a setting, its name at the left and what changes it at the right.
constexpr float kRowLabelX = -270;
// Toggles reach from 155 to 275 and the slider from -115 to 115, so 40 units stay free between
// them. A change to one of these constants has to keep that gap and the panel's half width of 320
// in mind.
constexpr float kToggleX = 215;
constexpr Vec2 kToggleSize{120, 48};
constexpr float kSliderX = 0;
constexpr float kSliderLength = 230;
constexpr Color kSliderTrack{0.29f, 0.2f, 0.12f, 0.35f};
constexpr Color kSliderFill{0.95f, 0.62f, 0.18f, 1};

void AddRowLabel(GameObject& panel, const std::string& name, int stringId, float y) {
    LocalizationText* label = AddText(panel, name, "", 28);
    label->gameObject()->SetLocalPosition({kRowLabelX, y, 0});
    label->alignment = TextAlign::Left;
    label->color = INK;
    BindLabel(*label, stringId);
}

// The track's own object carries the touch area and the Slider, with fill and knob as its
// children, so one SetLocalPosition places the whole control.
Slider* AddSlider(GameObject& panel, const std::string& name, float y) {
    Image* track = AddPicture(panel, name, "", kSliderLength, 14);
    track->color = kSliderTrack;
    GameObject* object = track->gameObject();
    object->SetLocalPosition({kSliderX, y, 0});
    // Taller than the track, so a finger finds it.
    object->AddComponent<Button>()->size = {kSliderLength, 48};
    Image* fill = AddPicture(*object, "Fill", "", kSliderLength, 14);
    fill->color = kSliderFill;
    GameObject* knob = AddPicture(*object, "Knob", "ui_button", 30, 40)->gameObject();
    auto* slider = object->AddComponent<Slider>();
    slider->fill = fill;
    slider->knob = knob;
    return slider;
}

// The controls are made row by row, but their pointers are handed to the popup together at the
// end. A new setting needs a row here, its fields in PopupSettings, a listener in QuorvaneAwake
// and a line in Refresh.
void BuildPopupSettings(GameObject& root) {
    root.AddComponent<CanvasGroup>();
    AddDim(root);
    GameObject* panel = AddPanel(root, {640, 540});
    AddTitle(*panel, SettingsStrings::SETTINGS, {0, 215, 0}, 38);
    // Label id 0 selects the plain text "X" instead of a string-table row.
    ButtonParts close = AddButton(*panel, "btnClose", 0, {278, 228, 0}, {48, 48}, "X");

    auto* popup = root.AddComponent<PopupSettings>();
    // Rows are 80 apart and controls 48 high, leaving 32 between them. The lowest control ends at
    // -190 - 24 = -214, inside the panel's lower edge at -270.
    const float rows[] = {130, 50, -30, -110, -190};
    AddRowLabel(*panel, "TxtMusicName", SettingsStrings::MUSIC, rows[0]);
    popup->musicSlider = AddSlider(*panel, "MusicSlider", rows[0]);
    // The setting buttons get no text here; PopupSettings::Refresh writes it when the popup is
    // shown.
    ButtonParts music = AddButton(*panel, "btnMusic", {kToggleX, rows[0], 0}, kToggleSize);
    AddRowLabel(*panel, "TxtSoundName", SettingsStrings::SOUND, rows[1]);
    popup->soundSlider = AddSlider(*panel, "SoundSlider", rows[1]);
    ButtonParts sound = AddButton(*panel, "btnSound", {kToggleX, rows[1], 0}, kToggleSize);
    AddRowLabel(*panel, "TxtLanguageName", SettingsStrings::LANGUAGE, rows[2]);
    // Twice as wide as a toggle, to hold a language name. Moving the centre 60 to the left, to
    // 155, keeps the right edge at 155 + 120 = 275, in line with the toggles.
    ButtonParts language = AddButton(*panel, "btnLanguage", {kToggleX - 60, rows[2], 0}, {240, 48});
    AddRowLabel(*panel, "TxtMotionName", SettingsStrings::REDUCED_MOTION, rows[3]);
    ButtonParts motion = AddButton(*panel, "btnMotion", {kToggleX, rows[3], 0}, kToggleSize);
    AddRowLabel(*panel, "TxtHintName", SettingsStrings::HINT, rows[4]);
    ButtonParts hint = AddButton(*panel, "btnHint", {kToggleX, rows[4], 0}, kToggleSize);

    popup->animatorRoot = PopupAnimations::AddTo(root, panel);
    popup->btnMusic = music.button;
    popup->txtMusic = music.label;
    popup->btnSound = sound.button;
    popup->txtSound = sound.label;
    popup->btnLanguage = language.button;
    popup->txtLanguage = language.label;
    popup->btnMotion = motion.button;
    popup->txtMotion = motion.label;
    popup->btnHint = hint.button;
    popup->txtHint = hint.label;
    popup->btnClose = close.button;
}

}  // namespace

// The first registration of a name wins. A game that wants its own version of a framework popup
// must therefore register it before RegisterFrameworkTemplates runs, and calling that function
// twice changes nothing.
void RegisterOnce(const std::string& name, Templates::Builder builder) {
    if (!Templates::Has(name)) Templates::Register(name, std::move(builder));
}

GameObject* AddPanel(GameObject& root, Vec2 size) {
    return AddPicture(root, "Panel", "ui_panel", size.x, size.y)->gameObject();
}

LocalizationText* AddTitle(GameObject& parent, const std::string& text, Vec3 at, float size) {
    LocalizationText* title = AddText(parent, "Title", text, size);
    title->gameObject()->SetLocalPosition(at);
    title->color = INK;
    return title;
}

LocalizationText* AddTitle(GameObject& parent, int textId, Vec3 at, float size) {
    // The std::string argument selects the text overload above; the title stays empty until
    // BindLabel fills it.
    LocalizationText* title = AddTitle(parent, std::string(), at, size);
    BindLabel(*title, textId);
    return title;
}

// The label is made a child of the button's object. PopupSettings depends on this when it reaches
// from a label to its parent to tint the button.
ButtonParts AddButton(GameObject& parent, const std::string& name, Vec3 position, Vec2 size) {
    Image* picture = AddPicture(parent, name, "ui_button", size.x, size.y);
    GameObject* object = picture->gameObject();
    object->SetLocalPosition(position);
    auto* button = object->AddComponent<Button>();
    button->size = size;
    LocalizationText* label = AddText(*object, "Label", "", size.y);
    ButtonLabel::Apply(*label, size);
    return {button, label};
}

ButtonParts AddButton(GameObject& parent, const std::string& name, int labelId, Vec3 position, Vec2 size,
                      const char* symbol) {
    ButtonParts parts = AddButton(parent, name, position, size);
    // Id 0 is reserved for "no row", so a string-table row numbered 0 cannot be bound through this
    // overload.
    if (labelId != 0)
        BindLabel(*parts.label, labelId);
    else
        parts.label->SetText(symbol);
    return parts;
}

void BindLabel(LocalizationText& label, int stringId) {
    label.SetText(TableManager::LocalString(stringId));
    label.stringTableID = stringId;
}

void RegisterFrameworkTemplates() {
    RegisterOnce("PopupCommon", &BuildPopupCommon);
    RegisterOnce("PopupShop", &BuildPopupShop);
    RegisterOnce("PopupSettings", &BuildPopupSettings);
}

// Builders call this before adding any frame, because children are kept in order and a later call
// would place the dark picture among or after the panels. The button needs the full cover size as
// well, or touches near the screen's edge would miss it.
GameObject* AddDim(GameObject& root) {
    Image* dim = AddPicture(root, "Dim", "", kScreenCover, kScreenCover);
    dim->color = Color::Black().WithAlpha(DIM_ALPHA);
    dim->gameObject()->AddComponent<Button>()->size = {kScreenCover, kScreenCover};
    return dim->gameObject();
}

Image* AddPicture(GameObject& parent, const std::string& name, const std::string& picture, float width,
                  float height) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* image = object->AddComponent<Image>();
    image->sprite = picture;
    image->size = {width, height};
    image->SetSortingLayer(SORTING_LAYER);
    return image;
}

// Looks at direct children only, active or not, and takes width and height separately. For
// PopupCommon that gives 500 by 360: the width of the small frame and the height of the large one,
// though the latter starts inactive.
Vec2 ContentSize(const GameObject& root) {
    Vec2 largest;
    for (const auto& child : root.children()) {
        // Recognised by name; counting it would make every popup 4000 by 4000.
        if (child->name() == "Dim") continue;
        if (const Image* image = child->GetComponent<Image>()) {
            largest.x = std::max(largest.x, image->size.x);
            largest.y = std::max(largest.y, image->size.y);
        }
    }
    return largest;
}

// Colour and position are left to the caller, as AddTitle and AddRowLabel show.
LocalizationText* AddText(GameObject& parent, const std::string& name, const std::string& text,
                          float fontSize) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* label = object->AddComponent<LocalizationText>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->SetSortingLayer(SORTING_LAYER);
    return label;
}

}  // namespace Quorvane::PopupTemplates
