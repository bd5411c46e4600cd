/*
 * Builds the level's HUD as a template and keeps it current while a level runs. RegisterTemplate
 * creates the parts and binds them to the component's handles, the setters write values into them,
 * and Arrange places the panel for the screen. The goal displays are held as handles in one list,
 * in the order they were made; layout, lookup, landing flights and teardown all work on that list
 * and pass over displays that no longer exist. `band_` records which of the two arrangements is in
 * force, and the goal layout reads it.
 */
#include "play/level/IngameUIManager.h"

#include <string>

#include "board/assets/BoardLook.h"
#include "board/assets/BoardSound.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "framework/ButtonLabel.h"
#include "framework/LocalizationText.h"
#include "framework/PopupManager.h"
#include "framework/PopupTemplates.h"
#include "framework/TableManager.h"
#include "play/effects/SpecialChipLook.h"
#include "play/level/ClearCondition.h"
#include "play/level/Game.h"
#include "play/level/IngameManager.h"
#include "play/level/LevelSceneLink.h"
#include "play/level/LevelStrings.h"
#include "play/level/MoveCountWarning.h"
#include "play/level/PopupPause.h"

namespace Quorvane {
namespace {

constexpr const char* kLayer = "UI";
constexpr Color kInk{0.29f, 0.2f, 0.12f, 1};  // the panel's brown, for texts on the cream panel

Text* AddLabel(GameObject& parent, const std::string& name, Vec3 at, const std::string& text, float size) {
    GameObject* object = GameObject::Create(name, &parent);
    object->SetLocalPosition(at);
    auto* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = kInk;
    label->SetSortingLayer(kLayer);
    // Texts use order 2 so that they lie over the gauge's fill and the option button's picture,
    // which use 1.
    label->orderInLayer = 2;
    return label;
}

// A label showing a string-table row; it follows a change of language made while it is shown.
Text* AddRowLabel(GameObject& parent, const std::string& name, int row, float size) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* label = object->AddComponent<LocalizationText>();
    PopupTemplates::BindLabel(*label, row);
    label->fontSize = size;
    label->color = kInk;
    label->SetSortingLayer(kLayer);
    label->orderInLayer = 2;
    return label;
}

}  // namespace

void IngameUIManager::Awake() {
    AutoSingleton<IngameUIManager>::Awake();
    if (Button* button = btnOption.Get()) {
        // The listener holds a handle and not `this`, so a click that comes after the HUD is
        // destroyed does nothing.
        const Handle<IngameUIManager> self(this);
        button->AddListener([self] {
            if (IngameUIManager* ui = self.Get()) ui->OnClickOption();
        });
    }
}

void IngameUIManager::Initialize() {
    // The level is read at the time of the call, so Initialize has to run again when the player's
    // current level changes.
    if (Text* label = TxtLevel.Get()) label->text = "Lv." + std::to_string(LevelSceneLink::MyInfo().gid);
}

void IngameUIManager::SetMoveCount(int32_t value) {
    Text* label = TxtMoveCount.Get();
    if (!label) return;
    label->text = std::to_string(value);
    // The warning is a component on the label's own object, as RegisterTemplate sets it up. A
    // layout without it still shows the number.
    if (auto* warning = label->gameObject()->GetComponent<MoveCountWarning>()) warning->Show(value);
}

void IngameUIManager::SetPowerUpGauge(int32_t value, int32_t maxValue) {
    Image* gauge = ImgPowerUpGauge.Get();
    if (!gauge) return;
    // A level without a maximum keeps the layout's fill rather than dividing by zero.
    if (maxValue == 0) return;
    // Both values are converted first because an integer division would give 0 for every value
    // below the maximum: 3 of 12 must give 0.25.
    gauge->fillAmount = static_cast<float>(value) / static_cast<float>(maxValue);
}

ClearCondition* IngameUIManager::MakeClearCondition(BoardIngredient type, int32_t count) {
    // A layout without a goal area gets its displays directly under the HUD object.
    GameObject* parent = TrfmClearCondition ? TrfmClearCondition.Get() : gameObject();
    ClearCondition* display = ClearCondition::Create(parent);
    if (!display) return nullptr;
    GameObject* object = display->gameObject();
    // This scale and the position below are only a start, since LayOutClearConditions sets both
    // again for every display.
    object->SetLocalScale({goalDisplayScale, goalDisplayScale, goalDisplayScale});
    object->SetLocalPosition({0, 0, 0});
    display->SetSortingLayer(kLayer);
    display->SetData(type, count);
    // The display must be in the list before the layout runs, or it would be neither counted nor
    // placed. The order of these calls is the order of the goals on screen.
    clearConditions_.push_back(display);
    LayOutClearConditions();
    return display;
}

void IngameUIManager::LayOutClearConditions() {
    // In the order the level lists its goals: a column from the top of the goal area down, or a
    // row centred on the band.
    int shown = 0;
    // Only displays that still exist are counted, so a destroyed one leaves no gap and does not
    // push the row off centre.
    for (const Handle<ClearCondition>& handle : clearConditions_)
        if (handle) ++shown;
    // Three goals stand at -94, 0 and 94 in the band, and at 0, -84 and -168 in the column.
    float at = band_ ? -0.5f * goalDisplayRowSpacing * static_cast<float>(shown - 1) : 0;
    for (const Handle<ClearCondition>& handle : clearConditions_) {
        if (ClearCondition* display = handle.Get()) {
            const float scale = band_ ? goalDisplayBandScale : goalDisplayScale;
            display->gameObject()->SetLocalScale({scale, scale, scale});
            display->gameObject()->SetLocalPosition(band_ ? Vec3{at, 0, 0} : Vec3{0, at, 0});
            at += band_ ? goalDisplayRowSpacing : -goalDisplaySpacing;
        }
    }
}

namespace {

// One child of the panel with its place in each arrangement. The name has to match the one
// RegisterTemplate gives the object; a name that is not found is skipped, and that child keeps its
// position. The gauge and its back share one spot so that the fill lies exactly over the back.
struct HudSpot {
    const char* name;
    Vec2 column, band;  // local to the panel's centre
};

// The column reads from the top: level, moves, goals, gauge, the way out. The band puts level
// and moves at its left, the goals in a row in the middle and the way out over the gauge at its
// right.
constexpr HudSpot kHudSpots[] = {
    {"TxtLevel", {0, 262}, {-222, 58}},
    {"TxtMoves", {0, 214}, {-222, 12}},
    {"TxtMoveCount", {0, 172}, {-222, -34}},
    {"TrfmClearCondition", {0, 90}, {-6, 4}},
    {"PowerUpGaugeBack", {0, -196}, {212, -44}},
    {"ImgPowerUpGauge", {0, -196}, {212, -44}},
    {"BtnOption", {0, -258}, {212, 34}},
};

}  // namespace

void IngameUIManager::ArrangeChildren(bool band) {
    GameObject* panel = TrfmPanel.Get();
    if (!panel) return;
    // This is set before the goals are laid out below, because their direction, spacing and scale
    // depend on it.
    band_ = band;
    if (Image* back = panel->GetComponent<Image>()) back->size = band ? bandSize : columnSize;
    for (const HudSpot& spot : kHudSpots)
        if (GameObject* child = panel->Find(spot.name)) child->SetLocalPosition(band ? spot.band : spot.column);
    LayOutClearConditions();
}

Rect IngameUIManager::Arrange(const ScreenRects& rects) {
    GameObject* panel = TrfmPanel.Get();
    // The empty rectangle tells LevelLayout that no HUD takes up space, and the board then gets
    // the whole safe area.
    if (!panel) return {};
    const bool band = rects.portrait();
    // The children move only when the orientation changes; on other calls just the panel is placed
    // again.
    if (band != band_) ArrangeChildren(band);
    const Vec2 size = band ? bandSize : columnSize;
    // Sideways the column is centred on the safe height; upright the band on the safe width.
    const Rect& safe = rects.safe;
    // The y axis points up, so the band hangs from the safe area's upper edge. With a safe area of
    // 720 by 1280 at the origin its centre is (360, 1280 - 16 - 100 = 1164); with 1280 by 720 the
    // column's centre is (116, 360).
    const Vec2 centre = band ? Vec2{safe.x + safe.width / 2, safe.y + safe.height - screenMargin - size.y / 2}
                             : Vec2{safe.x + screenMargin + size.x / 2, safe.y + safe.height / 2};
    panel->SetPosition({centre.x, centre.y, panel->position().z});
    return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

// The displays go at once and not at the end of the frame. A flight that lands afterwards finds no
// display and counts nothing.
void IngameUIManager::DestroyClearConditions() {
    for (const Handle<ClearCondition>& handle : clearConditions_)
        if (ClearCondition* display = handle.Get()) GameObject::DestroyImmediate(display->gameObject());
    clearConditions_.clear();
}

// If a type has more than one display, the one made first is returned.
ClearCondition* IngameUIManager::FindClearCondition(BoardIngredient type) const {
    for (const Handle<ClearCondition>& handle : clearConditions_)
        if (ClearCondition* display = handle.Get(); display && display->conditionType == type) return display;
    return nullptr;
}

void IngameUIManager::StartThrowingTheCollectItem(GameObject* objThrowingItem, BoardIngredient type,
                                                  bool isPoolingObj) {
    // The raw pointers become handles in the routine's parameters, which is needed because the
    // routine outlives this call and the item may be destroyed in the meantime.
    StartRoutine(PlayThrowingTheCollectItem(this, objThrowingItem, type, isPoolingObj));
}

Routine IngameUIManager::PlayThrowingTheCollectItem(Handle<IngameUIManager> self,
                                                    Handle<GameObject> objThrowingItem, BoardIngredient type,
                                                    bool isPoolingObj) {
    IngameUIManager* ui = self.Get();
    if (!ui) co_return;
    const ClearCondition* target = ui->FindClearCondition(type);
    // The destination is fixed at the start, so the item does not follow a HUD that is rearranged
    // during the flight. A type without a display flies to the HUD object's own position.
    const Vec3 targetPos = target ? target->gameObject()->position() : ui->gameObject()->position();
    // When there is no item, or it is already gone, the flight and its wait are skipped and the
    // sound, effect and count follow directly.
    if (GameObject* item = objThrowingItem.Get()) {
        // The item leaves its cell for the HUD, so a cell that moves on does not carry it along.
        item->SetParent(ui->gameObject(), true);
        // Two easings at once: the item dips back and then curves into the icon.
        Tweens::MoveX(item, targetPos.x, collectFlightSeconds).SetEase(Ease::InBack);
        Tweens::MoveY(item, targetPos.y, collectFlightSeconds).SetEase(Ease::InCirc);
        // The trail runs as a routine of its own for the same time as the flight, so it does not
        // delay the landing.
        ui->StartRoutine(SpecialChipLook::Trail(objThrowingItem, BoardLook::BurstColor(type), collectFlightSeconds));
        co_await Seconds(collectFlightSeconds);
        // Anything may have been destroyed during the wait, so the handle is resolved again. The
        // item is disposed of before the HUD is checked, so it does not stay behind when the HUD
        // is gone.
        if (GameObject* landed = objThrowingItem.Get()) {
            // A pooled item goes back to its pool, where it can be used again; only an unpooled
            // one may be destroyed.
            if (isPoolingObj) {
                SpawnStringIngameEffect::Despawn(landed);
            } else {
                GameObject::Destroy(landed);
            }
        }
        // The pointer from before the wait may be stale and must not be used until it has been
        // fetched again.
        ui = self.Get();
        if (!ui) co_return;
    }
    BoardSound::PlayEffect("pt_sfx_ingame_get_clear_obj");
    if (SpawnStringIngameEffect::IsEnablePool()) {
        if (GameObject* effect = SpawnStringIngameEffect::GetSpawnedObject(IngameEffectType::EffCollect)) {
            effect->SetPosition(targetPos);
            // The effect is handed back with a delay, which gives it time to play.
            SpawnStringIngameEffect::Despawn(effect, collectEffectSeconds);
        }
    }
    // The display is looked up again and `target` is not reused, because the goals may have been
    // torn down while the item was in the air.
    if (ClearCondition* display = ui->FindClearCondition(type)) {
        display->DecreaseCount();
        display->UpdateCount();
    }
}

void IngameUIManager::OnClickOption() {
    IngameManager* manager = IngameManager::Existing();
    if (!manager || !manager->isRunning) return;
    PopupManager* popups = PopupManager::Instance();
    if (popups->IsShow<PopupPause>()) return;
    popups->Show<PopupPause>();
}

void IngameUIManager::LeaveLevel() {
    IngameManager* manager = IngameManager::Existing();
    // A confirmation that arrives when the level is no longer running neither ends it again nor
    // changes the scene.
    if (!manager || !manager->isRunning) return;
    // The level is wound up before the change of scene is requested.
    manager->ProcessAfterGameEnd();
    SceneParamData param;
    param.state = SceneParamData::State::OUT;
    LevelSceneLink::ChangeScene(Game::lobbySceneName, param);
}

void IngameUIManager::RegisterTemplate() {
    // A template already registered under this name is kept, which also makes a repeated call
    // harmless.
    if (Templates::Has(templateName)) return;
    Templates::Register(templateName, [](GameObject& root) {
        // The panel's children are placed by ArrangeChildren; the column is the first arrangement.
        GameObject* panel = GameObject::Create("Panel", &root);
        auto* back = panel->AddComponent<Image>();
        back->sprite = "ui_panel";
        back->size = columnSize;
        back->SetSortingLayer(kLayer);

        Text* level = AddLabel(*panel, "TxtLevel", {}, "Lv.", 30);
        AddRowLabel(*panel, "TxtMoves", LevelStrings::MOVES, 20);
        Text* moves = AddLabel(*panel, "TxtMoveCount", {}, "0", 50);
        moves->gameObject()->AddComponent<MoveCountWarning>();

        GameObject* goals = GameObject::Create("TrfmClearCondition", panel);

        GameObject* gaugeBack = GameObject::Create("PowerUpGaugeBack", panel);
        auto* gaugeBackImage = gaugeBack->AddComponent<Image>();
        gaugeBackImage->size = {150, 16};
        gaugeBackImage->color = {0, 0, 0, 0.35f};
        gaugeBackImage->SetSortingLayer(kLayer);
        GameObject* gauge = GameObject::Create("ImgPowerUpGauge", panel);
        auto* gaugeImage = gauge->AddComponent<Image>();
        gaugeImage->size = {150, 16};
        gaugeImage->color = {1.0f, 0.78f, 0.25f, 1};
        // The gauge starts empty, and this is the fill that stays when SetPowerUpGauge is given a
        // maximum of 0.
        gaugeImage->fillAmount = 0;
        gaugeImage->SetSortingLayer(kLayer);
        gaugeImage->orderInLayer = 1;

        GameObject* option = GameObject::Create("BtnOption", panel);
        auto* optionImage = option->AddComponent<Image>();
        optionImage->sprite = "ui_button";
        optionImage->size = {130, 44};
        optionImage->SetSortingLayer(kLayer);
        optionImage->orderInLayer = 1;
        auto* button = option->AddComponent<Button>();
        // The area that takes clicks has its own size and must be kept equal to the picture's
        // above.
        button->size = {130, 44};
        ButtonLabel::Apply(*AddRowLabel(*option, "Label", LevelStrings::PAUSE, 20), {130, 44});

        auto* hud = root.AddComponent<IngameUIManager>();
        hud->TxtLevel = level;
        hud->TxtMoveCount = moves;
        hud->TrfmClearCondition = goals;
        hud->ImgPowerUpGauge = gaugeImage;
        hud->btnOption = button;
        hud->TrfmPanel = panel;
        // This call is needed because `band_` starts as false: on a sideways screen Arrange would
        // see no change and leave the children where they were created.
        hud->ArrangeChildren(false);
        // On an upright screen this switches the children to the band straight away.
        hud->Arrange(ScreenLayout::Fitted());
    });
}

}  // namespace Quorvane
