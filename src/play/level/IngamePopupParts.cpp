/*
 * Builds the object trees of the level's popups in code and holds small helpers they share. Each
 * builder receives an empty root, adds a dim and a panel with its texts and buttons, and adds the
 * popup component after those parts so that its fields can be pointed at them. RegisterTemplates
 * ties every builder to the name its popup is instantiated by. MakeGoalCopies works later, at run
 * time: it reads the goals of the current level and fills a layout group with one row of displays.
 */
#include "play/level/IngamePopupParts.h"

#include <vector>

#include "board/assets/BoardSound.h"
#include "board/document/LevelProperty.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Templates.h"
#include "engine/Ui.h"
#include "framework/ButtonLabel.h"
#include "framework/LocalizationText.h"
#include "framework/AnimatorPopup.h"
#include "framework/PopupTemplates.h"
#include "framework/ScreenLayout.h"
#include "framework/SettingsStrings.h"
#include "framework/SoundManager.h"
#include "framework/TableManager.h"
#include "play/level/ClearCondition.h"
#include "play/level/IngameManager.h"
#include "play/level/LevelSceneLink.h"
#include "play/level/LevelStrings.h"
#include "play/level/PopupGameClear.h"
#include "play/level/PopupGameFail.h"
#include "play/level/PopupGamePlay.h"
#include "play/level/PopupGameStartSlide.h"
#include "play/level/PopupOutOfMoves.h"
#include "play/level/PopupPause.h"
#include "play/level/TutorialPages.h"

namespace Quorvane::IngamePopupParts {
namespace {

using PopupTemplates::AddButton;
using PopupTemplates::AddPanel;
using PopupTemplates::AddTitle;
using PopupTemplates::ButtonParts;

// The group is an empty object that only carries a position. A row made under it by MakeGoalCopies
// is centred on its origin, so `at` is the middle of the row and not its left end.
GameObject* AddLayoutGroup(GameObject& parent, Vec3 at) {
    GameObject* group = GameObject::Create("LayoutGroup", &parent);
    group->SetLocalPosition(at);
    return group;
}

// The slide has no button of its own. The component gets the panel as well as the goal group, so
// it can move the panel as a whole while the dim, which sits on the root, stays in place.
void BuildStartSlide(GameObject& root) {
    root.AddComponent<CanvasGroup>();
    PopupTemplates::AddDim(root);
    GameObject* panel = AddPanel(root, {520, 300});
    AddTitle(*panel, LevelStrings::GOALS, {0, 95, 0}, 34);
    GameObject* group = AddLayoutGroup(*panel, {0, -10, 0});
    auto* popup = root.AddComponent<PopupGameStartSlide>();
    popup->slidePanel = panel;
    popup->trfmLayoutGroup = group;
}

void BuildOutOfMoves(GameObject& root) {
    root.AddComponent<CanvasGroup>();
    PopupTemplates::AddDim(root);
    // Tall enough that "Give Up" sits inside the frame with a margin below it.
    GameObject* panel = AddPanel(root, {520, 440});
    AddTitle(*panel, LevelStrings::OUT_OF_MOVES, {0, 172, 0}, 34);
    GameObject* group = AddLayoutGroup(*panel, {0, 85, 0});
    // The offer's label on the left of its button, the price (the coin and its figure) inside it
    // on the right.
    ButtonParts add = AddButton(*panel, "BtnAddMoves", LevelStrings::ADD_MOVES, {0, -25, 0}, {300, 60});
    // The label makes room for the price on the same button. The price group stands at x 82, which
    // puts the coin at 82 - 30 = 52 and the figure at 82 + 16 = 98 from the button's centre,
    // inside its half width of 150.
    add.label->gameObject()->SetLocalPosition({-52, 0, 0});
    GameObject* price = GameObject::Create("Price", add.button->gameObject());
    price->SetLocalPosition({82, 0, 0});
    Image* coin = PopupTemplates::AddPicture(*price, "CoinIcon", "ui_coin", 30, 30);
    coin->gameObject()->SetLocalPosition({-30, 0, 0});
    // The figure is taken from the popup's own price constant, so a change of the price needs no
    // change here.
    LocalizationText* figure =
        PopupTemplates::AddText(*price, "Figure", std::to_string(PopupOutOfMoves::addMovesPrice), 26);
    figure->gameObject()->SetLocalPosition({16, 0, 0});
    // Said when the offer is pressed without the coins for it.
    LocalizationText* short_ = PopupTemplates::AddText(*panel, "TxtShortOfCoins", "", 24);
    // Binding the label to its table row, instead of writing the text once, lets it follow a
    // change of language.
    PopupTemplates::BindLabel(*short_, LevelStrings::NOT_ENOUGH_COINS);
    short_->gameObject()->SetLocalPosition({0, -80, 0});
    short_->color = PopupOutOfMoves::shortOfCoinsColor;
    // The message starts hidden, and the popup receives its object below to switch it on.
    short_->gameObject()->SetActive(false);
    // The button's lower edge is at -138 - 24 = -162 and the panel's at -220, which leaves 58
    // units of frame below it. A lower button or a shorter panel eats into that margin.
    ButtonParts close = AddButton(*panel, "BtnClose", LevelStrings::GIVE_UP, {0, -138, 0}, {180, 48});
    (void)close.label;
    auto* popup = root.AddComponent<PopupOutOfMoves>();
    popup->btnAddMoves = add.button;
    popup->btnClose = close.button;
    popup->trfmLayoutGroup = group;
    // Whatever the field's name suggests, this is the coin inside the offer's button.
    popup->trfmCoinIconInTopUI = coin->gameObject();
    popup->trfmPrice = price;
    popup->txtShortOfCoins = short_->gameObject();
}

void BuildFail(GameObject& root) {
    root.AddComponent<CanvasGroup>();
    PopupTemplates::AddDim(root);
    GameObject* panel = AddPanel(root, {480, 300});
    AddTitle(*panel, LevelStrings::LEVEL_FAILED, {0, 90, 0}, 36);
    ButtonParts retry = AddButton(*panel, "BtnRetry", LevelStrings::RETRY, {0, 0, 0}, {200, 56});
    ButtonParts exit = AddButton(*panel, "BtnExit", LevelStrings::GIVE_UP, {0, -85, 0}, {200, 48});
    // The button fills the panel's upper right corner exactly: 218 + 22 = 240 and 128 + 22 = 150
    // are half of 480 and 300. A new panel size needs a new position here. The literal X is the
    // label, with 0 passed where the other buttons name a string row.
    ButtonParts close = AddButton(*panel, "BtnClose", 0, {218, 128, 0}, {44, 44}, "X");
    auto* popup = root.AddComponent<PopupGameFail>();
    popup->btnRetry = retry.button;
    popup->btnExit = exit.button;
    popup->btnClose = close.button;
}

// Besides its two buttons the popup is given the panel itself, so it can act on the frame and its
// contents without touching the dim.
void BuildClear(GameObject& root) {
    root.AddComponent<CanvasGroup>();
    PopupTemplates::AddDim(root);
    GameObject* panel = AddPanel(root, {480, 300});
    AddTitle(*panel, LevelStrings::LEVEL_CLEAR, {0, 90, 0}, 38);
    Image* coin = PopupTemplates::AddPicture(*panel, "Reward", "ui_coin", 56, 56);
    coin->gameObject()->SetLocalPosition({-40, 10, 0});
    LocalizationText* reward = PopupTemplates::AddText(*panel, "RewardText", "90", 34);
    reward->gameObject()->SetLocalPosition({30, 10, 0});
    reward->color = PopupTemplates::INK;
    ButtonParts claim = AddButton(*panel, "BtnClaim", LevelStrings::CLAIM, {0, -85, 0}, {200, 56});
    ButtonParts close = AddButton(*panel, "BtnClose", 0, {218, 128, 0}, {44, 44}, "X");
    auto* popup = root.AddComponent<PopupGameClear>();
    popup->btnClaim = claim.button;
    popup->btnClose = close.button;
    popup->panel = panel;
}

void BuildGamePlay(GameObject& root) {
    root.AddComponent<CanvasGroup>();
    PopupTemplates::AddDim(root);
    GameObject* panel = AddPanel(root, {460, 280});
    // The title is created with the popup's own prefix and its label is kept, because the popup
    // needs it as `txtTitle` to write the rest of the title.
    LocalizationText* title = AddTitle(*panel, PopupGamePlay::titlePrefix, {0, 70, 0}, 44);
    ButtonParts play = AddButton(*panel, "ButtonPlay", LevelStrings::PLAY, {0, -30, 0}, {220, 60});
    ButtonParts cancel = AddButton(*panel, "ButtonCancel", 0, {208, 118, 0}, {44, 44}, "X");
    auto* popup = root.AddComponent<PopupGamePlay>();
    popup->buttonPlay = play.button;
    popup->buttonCancel = cancel.button;
    popup->txtTitle = title;
}

// Two panels in one popup: the menu, and in its place the question before leaving.
void BuildPause(GameObject& root) {
    // The buttons of both panels are bound to one component, which can therefore swap the panels
    // without opening a second popup.
    root.AddComponent<CanvasGroup>();
    PopupTemplates::AddDim(root);
    GameObject* menu = AddPanel(root, {440, 400});
    AddTitle(*menu, SettingsStrings::PAUSED, {0, 135, 0}, 38);
    ButtonParts resume = AddButton(*menu, "btnResume", SettingsStrings::RESUME, {0, 45, 0}, {260, 64});
    ButtonParts settings = AddButton(*menu, "btnSettings", SettingsStrings::SETTINGS, {0, -40, 0}, {260, 56});
    ButtonParts exit = AddButton(*menu, "btnExit", SettingsStrings::EXIT, {0, -118, 0}, {260, 56});

    // The question hangs under the root and not under the menu, so hiding the menu does not hide
    // it too.
    GameObject* question = PopupTemplates::AddPicture(root, "ConfirmPanel", "ui_panel", 500, 280)->gameObject();
    AddTitle(*question, SettingsStrings::GIVE_UP_QUESTION, {0, 55, 0}, 32);
    // Two buttons 190 wide at -110 and 110 leave a gap of 30 between them.
    ButtonParts cancel = AddButton(*question, "btnCancel", SettingsStrings::CANCEL, {-110, -60, 0}, {190, 56});
    ButtonParts confirm = AddButton(*question, "btnConfirm", SettingsStrings::GIVE_UP, {110, -60, 0}, {190, 56});
    // Both panels sit at the centre, so the question must start inactive or it would cover the
    // menu when the popup opens.
    question->SetActive(false);

    auto* popup = root.AddComponent<PopupPause>();
    popup->animatorRoot = PopupAnimations::AddTo(root, nullptr);
    popup->menuPanel = menu;
    popup->confirmPanel = question;
    popup->btnResume = resume.button;
    popup->btnSettings = settings.button;
    popup->btnExit = exit.button;
    popup->btnConfirm = confirm.button;
    popup->btnCancel = cancel.button;
}

using PopupTemplates::RegisterOnce;

}  // namespace

// Without a group or a current level nothing is made. Copies already under the group are not
// removed, so a second call on the same group adds a second row over the first.
void MakeGoalCopies(GameObject* layoutGroup, const std::string& templateName) {
    const LevelProperty* level = IngameManager::levelProperty();
    if (!layoutGroup || !level) return;
    const std::vector<BoardIngredient>& order = level->ClearConditionOrder();
    // The row is centred on the group: three goals start at -100 and continue at 0 and 100. The
    // empty case is handled apart because `size() - 1` is unsigned and would wrap to a huge
    // number.
    const float first = -0.5f * goalCopySpacing * static_cast<float>(order.empty() ? 0 : order.size() - 1);
    float x = first;
    for (BoardIngredient type : order) {
        const LevelGoal* goal = level->FindClearCondition(type);
        // A type that is listed in the order but has no goal takes no slot, since `x` advances
        // only after a copy has been placed.
        if (!goal) continue;
        GameObject* object = Templates::Instantiate(templateName, layoutGroup);
        ClearCondition* copy = object ? object->GetComponent<ClearCondition>() : nullptr;
        if (!copy) {
            // An instance without the component cannot show a goal, so it is removed at once and
            // does not stay behind as a stray child.
            if (object) GameObject::DestroyImmediate(object);
            continue;
        }
        copy->SetSortingLayer(PopupTemplates::SORTING_LAYER);
        copy->SetData(type, goal->conditionCount);
        object->SetLocalScale({goalCopyScale, goalCopyScale, goalCopyScale});
        object->SetLocalPosition({x, 0, 0});
        x += goalCopySpacing;
    }
}

float OffScreenDistance(const GameObject& popup) {
    // A whole visible width from the centre clears the screen for any panel narrower than it.
    const float scale = popup.lossyScale().x;
    // Dividing by the scale turns world units into the popup's own: a visible width of 1280 at
    // scale 0.8 gives 1600. A scale of zero or less counts as 1, which avoids a division by zero.
    return ScreenLayout::Fitted().visible.width / (scale > 0 ? scale : 1.0f);
}

void RunOnce(std::function<void()>& callback) {
    if (!callback) return;
    // The callback is moved to a local before it runs, so the call stays valid even if it destroys
    // the object that owned `callback`.
    std::function<void()> run = std::move(callback);
    // A moved-from function has an unspecified state, so it is emptied explicitly. Doing this
    // before the call means that a callback which sets a new one keeps it, and one which comes
    // back here does not run twice.
    callback = nullptr;
    run();
}

void PlayButtonSound() {
    BoardSound::PlayEffect("pt_sfx_common_button");
}

void StopMusic() {
    // Without a sound manager there is nothing to stop, and the call does nothing.
    if (SoundManager* sound = SoundManager::Instance()) sound->bgm()->Stop();
}

// Content that brings its own template must register it before this call, because the first
// registration of a name is the one that stays.
void RegisterTemplates() {
    RegisterOnce("PopupGameStartSlide", &BuildStartSlide);
    RegisterOnce("PopupOutOfMoves", &BuildOutOfMoves);
    RegisterOnce("PopupGameFail", &BuildFail);
    RegisterOnce("PopupGameClear", &BuildClear);
    RegisterOnce("PopupGamePlay", &BuildGamePlay);
    RegisterOnce("PopupPause", &BuildPause);
    TutorialPages::RegisterTemplate();
}

}  // namespace Quorvane::IngamePopupParts
