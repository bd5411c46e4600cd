/*
 * Builds the column of widgets left of the board and keeps it in step with the level.
 * RegisterTemplate stores a builder that creates the widgets and links them to the component by
 * handles; the setters write through these and skip a widget that is gone. Goal displays are made
 * on request and kept in clearConditions_, the list that layout, lookup and teardown all work
 * from. A collected item flies to its goal's display in a routine, and the count drops when it
 * lands.
 */
#include "play/level/IngameUIManager.h"

#include <string>

#include "board/assets/BoardSound.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "framework/TableManager.h"
#include "play/level/ClearCondition.h"
#include "play/level/Game.h"
#include "play/level/IngameManager.h"
#include "play/level/LevelSceneLink.h"
#include "play/level/LevelStrings.h"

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
    label->orderInLayer = 2;
    return label;
}

}  // namespace

void IngameUIManager::Awake() {
    AutoSingleton<IngameUIManager>::Awake();
    if (Button* button = btnOption.Get()) {
        // The listener holds a handle rather than this, so a press after the HUD is gone finds
        // null and does nothing.
        const Handle<IngameUIManager> self(this);
        button->AddListener([self] {
            if (IngameUIManager* ui = self.Get()) ui->OnClickOption();
        });
    }
}

void IngameUIManager::Initialize() {
    if (Text* label = TxtLevel.Get()) label->text = "Lv." + std::to_string(LevelSceneLink::MyInfo().gid);
}

void IngameUIManager::SetMoveCount(int32_t value) {
    if (Text* label = TxtMoveCount.Get()) label->text = std::to_string(value);
}

void IngameUIManager::SetPowerUpGauge(int32_t value, int32_t maxValue) {
    Image* gauge = ImgPowerUpGauge.Get();
    if (!gauge) return;
    // A level without a maximum keeps the layout's fill rather than dividing by zero.
    if (maxValue == 0) return;
    // The cast comes before the division because two integers would truncate: 5 of 20 gives 0.25
    // here, not 0. The ratio is passed on unclamped.
    gauge->fillAmount = static_cast<float>(value) / static_cast<float>(maxValue);
}

// Appends to the column, so the order of calls is the order on screen. A failed creation returns
// null before anything is stored, which leaves the existing column as it was.
ClearCondition* IngameUIManager::MakeClearCondition(BoardIngredient type, int32_t count) {
    GameObject* parent = TrfmClearCondition ? TrfmClearCondition.Get() : gameObject();
    ClearCondition* display = ClearCondition::Create(parent);
    if (!display) return nullptr;
    GameObject* object = display->gameObject();
    object->SetLocalScale({goalDisplayScale, goalDisplayScale, goalDisplayScale});
    object->SetLocalPosition({0, 0, 0});
    display->SetSortingLayer(kLayer);
    display->SetData(type, count);
    clearConditions_.push_back(display);
    // Every display is placed again, which moves the new one from the zero position above to its
    // slot at the end.
    LayOutClearConditions();
    return display;
}

void IngameUIManager::LayOutClearConditions() {
    // A column from the top of the goal area down, in the order the level lists its goals.
    float y = 0;
    for (const Handle<ClearCondition>& handle : clearConditions_) {
        // A display that is gone takes no slot, so later ones move up. With a spacing of 84, three
        // live displays sit at 0, -84 and -168, measured from their parent.
        if (ClearCondition* display = handle.Get()) {
            display->gameObject()->SetLocalPosition({0, y, 0});
            y -= goalDisplaySpacing;
        }
    }
}

void IngameUIManager::DestroyClearConditions() {
    for (const Handle<ClearCondition>& handle : clearConditions_)
        if (ClearCondition* display = handle.Get()) GameObject::DestroyImmediate(display->gameObject());
    // With the list empty FindClearCondition returns null, so a flight that lands afterwards
    // counts nothing down.
    clearConditions_.clear();
}

// Searches in creation order and returns the first live match, so with two displays of one type
// the later one is not reached.
ClearCondition* IngameUIManager::FindClearCondition(BoardIngredient type) const {
    for (const Handle<ClearCondition>& handle : clearConditions_)
        if (ClearCondition* display = handle.Get(); display && display->conditionType == type) return display;
    return nullptr;
}

void IngameUIManager::StartThrowingTheCollectItem(GameObject* objThrowingItem, BoardIngredient type,
                                                  bool isPoolingObj) {
    StartRoutine(PlayThrowingTheCollectItem(this, objThrowingItem, type, isPoolingObj));
}

// Static and given handles, because the routine outlives the call that starts it and the HUD or
// the item may be destroyed while it waits. A pointer read before the wait must not be used after
// it.
Routine IngameUIManager::PlayThrowingTheCollectItem(Handle<IngameUIManager> self,
                                                    Handle<GameObject> objThrowingItem, BoardIngredient type,
                                                    bool isPoolingObj) {
    IngameUIManager* ui = self.Get();
    if (!ui) co_return;
    const ClearCondition* target = ui->FindClearCondition(type);
    // The target is fixed here for the whole flight and for the effect at its end. A type without
    // a display sends the item to the HUD's own position.
    const Vec3 targetPos = target ? target->gameObject()->position() : ui->gameObject()->position();
    if (GameObject* item = objThrowingItem.Get()) {
        // The item leaves its cell for the HUD, so a cell that moves on does not carry it along.
        item->SetParent(ui->gameObject(), true);
        // Two easings at once: the item dips back and then curves into the icon.
        Tweens::MoveX(item, targetPos.x, collectFlightSeconds).SetEase(Ease::InBack);
        Tweens::MoveY(item, targetPos.y, collectFlightSeconds).SetEase(Ease::InCirc);
        co_await Seconds(collectFlightSeconds);
        // The item is removed before the HUD is checked, so it does not linger if only the HUD is
        // gone. The flag must match the item's origin: a pooled item goes back through Despawn,
        // another is destroyed.
        if (GameObject* landed = objThrowingItem.Get()) {
            if (isPoolingObj) {
                SpawnStringIngameEffect::Despawn(landed);
            } else {
                GameObject::Destroy(landed);
            }
        }
        ui = self.Get();
        if (!ui) co_return;
    }
    BoardSound::PlayEffect("pt_sfx_ingame_get_clear_obj");
    if (SpawnStringIngameEffect::IsEnablePool()) {
        if (GameObject* effect = SpawnStringIngameEffect::GetSpawnedObject(IngameEffectType::EffCollect)) {
            effect->SetPosition(targetPos);
            SpawnStringIngameEffect::Despawn(effect, collectEffectSeconds);
        }
    }
    // Looked up by type again, because the display found before the flight may have been torn down
    // or replaced since.
    if (ClearCondition* display = ui->FindClearCondition(type)) {
        display->DecreaseCount();
        display->UpdateCount();
    }
}

// A press counts only while a manager exists and isRunning is set, so a level paused by a tutorial
// cannot be left from here. The manager's end-of-game step runs before the scene change is
// requested.
void IngameUIManager::OnClickOption() {
    IngameManager* manager = IngameManager::Existing();
    if (!manager || !manager->isRunning) return;
    manager->ProcessAfterGameEnd();
    SceneParamData param;
    param.state = SceneParamData::State::OUT;
    LevelSceneLink::ChangeScene(Game::lobbySceneName, param);
}

void IngameUIManager::RegisterTemplate() {
    // A template registered earlier under this name wins, so content must register its own before
    // this call.
    if (Templates::Has(templateName)) return;
    Templates::Register(templateName, [](GameObject& root) {
        // The column left of the board: level, moves, goals, gauge, and the way out at the bottom.
        // As far left as keeps its margin to the screen's edge the same as to a 12-column board,
        // so what is drawn over that board's edge (a belt's portal) stays clear of it.
        constexpr float x = -452;
        GameObject* panel = GameObject::Create("Panel", &root);
        panel->SetLocalPosition({x, 0, 0});
        auto* back = panel->AddComponent<Image>();
        back->sprite = "ui_panel";
        back->size = {200, 600};
        back->SetSortingLayer(kLayer);

        Text* level = AddLabel(root, "TxtLevel", {x, 262, 0}, "Lv.", 30);
        AddLabel(root, "TxtMoves", {x, 214, 0}, TableManager::LocalString(LevelStrings::MOVES), 20);
        Text* moves = AddLabel(root, "TxtMoveCount", {x, 172, 0}, "0", 44);

        GameObject* goals = GameObject::Create("TrfmClearCondition", &root);
        goals->SetLocalPosition({x, 90, 0});

        GameObject* gaugeBack = GameObject::Create("PowerUpGaugeBack", &root);
        gaugeBack->SetLocalPosition({x, -196, 0});
        auto* gaugeBackImage = gaugeBack->AddComponent<Image>();
        gaugeBackImage->size = {150, 16};
        gaugeBackImage->color = {0, 0, 0, 0.35f};
        gaugeBackImage->SetSortingLayer(kLayer);
        // The fill has the same place and size as its dark backing, and order 1 draws it on top.
        // It stays empty until SetPowerUpGauge sets a share.
        GameObject* gauge = GameObject::Create("ImgPowerUpGauge", &root);
        gauge->SetLocalPosition({x, -196, 0});
        auto* gaugeImage = gauge->AddComponent<Image>();
        gaugeImage->size = {150, 16};
        gaugeImage->color = {1.0f, 0.78f, 0.25f, 1};
        gaugeImage->fillAmount = 0;
        gaugeImage->SetSortingLayer(kLayer);
        gaugeImage->orderInLayer = 1;

        GameObject* option = GameObject::Create("BtnOption", &root);
        option->SetLocalPosition({x, -258, 0});
        auto* optionImage = option->AddComponent<Image>();
        optionImage->sprite = "ui_button";
        optionImage->size = {130, 44};
        optionImage->SetSortingLayer(kLayer);
        optionImage->orderInLayer = 1;
        auto* button = option->AddComponent<Button>();
        button->size = {130, 44};
        AddLabel(*option, "Label", {0, 0, 0}, TableManager::LocalString(LevelStrings::EXIT), 20)->color = Color::White();

        auto* hud = root.AddComponent<IngameUIManager>();
        hud->TxtLevel = level;
        hud->TxtMoveCount = moves;
        hud->TrfmClearCondition = goals;
        hud->ImgPowerUpGauge = gaugeImage;
        hud->btnOption = button;
    });
}

}  // namespace Quorvane
