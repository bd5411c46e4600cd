#include "play/level/GameScene.h"

#include "board/BoardHandler.h"
#include "board/assets/BoardTemplates.h"
#include "board/assets/ResourceManager.h"
#include "board/assets/TemplateStorage.h"
#include "content/NetworkLoading.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/SortingLayers.h"
#include "engine/Templates.h"
#include "framework/DynamicScreen.h"
#include "framework/LocalizationManager.h"
#include "framework/PopupTemplates.h"
#include "framework/ScreenLayout.h"
#include "framework/TableManager.h"
#include "play/chips/SpecialChipTemplates.h"
#include "play/effects/PraiseWord.h"
#include "play/level/ClearCondition.h"
#include "play/level/ControlManager.h"
#include "play/level/Game.h"
#include "play/level/IngameManager.h"
#include "play/level/IngamePopupParts.h"
#include "play/level/IngameUIManager.h"
#include "play/level/BoardCursor.h"
#include "play/level/InputModule.h"
#include "play/level/LevelLayout.h"
#include "play/level/LevelStrings.h"

namespace Quorvane::GameScene {
namespace {

// The toasts are pooled effects shown over the HUD's centre.
void RegisterToast(const char* name, int textId) {
    if (Templates::Has(name)) return;
    Templates::Register(name, [textId](GameObject& root) {
        GameObject* band = GameObject::Create("Band", &root);
        auto* image = band->AddComponent<Image>();
        image->size = {560, 110};
        image->color = Color::Black().WithAlpha(0.55f);
        image->SetSortingLayer("UI");
        image->orderInLayer = 20;
        GameObject* label = GameObject::Create("Text", &root);
        auto* message = label->AddComponent<Text>();
        message->text = TableManager::LocalString(textId);
        message->fontSize = 54;
        message->color = {1.0f, 0.86f, 0.3f, 1};
        message->SetSortingLayer("UI");
        message->orderInLayer = 21;
    });
}

}  // namespace

// Board below effects below the HUD below popups. Content that defines its own layers keeps them.
void DefineSortingLayers() {
    if (SortingLayers::Order(PopupTemplates::SORTING_LAYER) != 0) return;
    SortingLayers::Define({"Default", Board::sortingLayerEffect, "UI", PopupTemplates::SORTING_LAYER});
}

void RegisterTemplates() {
    // The board's own templates, then the special chips' over their plain stand-ins.
    SpecialChipTemplates::Register();
    ClearCondition::RegisterTemplate();
    IngameUIManager::RegisterTemplate();
    IngamePopupParts::RegisterTemplates();
    RegisterToast("ToastMessageLevelClear", LevelStrings::LEVEL_CLEAR);
    RegisterToast("ToastMessageShuffle", LevelStrings::SHUFFLE);
    PraiseWord::RegisterTemplate();
}

void Build(Scene&) {
    // A level played on its own has had no start-up; its texts come from the tables all the same.
    if (!TableManager::Instance()->isLoadComplete()) {
        LocalizationManager::Instance().Initialize();
        TableManager::Instance()->LoadAllData([] {});
    }
    DefineSortingLayers();
    RegisterTemplates();
    // An animated popup covers the screen against touches while it shows or hides.
    NetworkLoading::InstallAsPopupBlocker();
    // Popups are made from the templates the registry names.
    ResourceManager::InstallAsPopupSource();

    GameObject* root = GameObject::Create(Game::sceneName);
    auto* game = root->AddComponent<Game>();
    root->AddComponent<IngameManager>();
    root->AddComponent<ControlManager>();

    GameObject* cameraObject = GameObject::Create("Main Camera", root);
    cameraObject->SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    // Fitted at once and left off until a level starts (the fit's own one-frame switch-off would
    // turn it on again).
    cameraObject->AddComponent<DynamicScreen>(false, 1.0f, 1.0f)->followResize = true;

    camera->SetEnabled(false);
    game->gameCamera = camera;

    GameObject* background = GameObject::Create("Background", root);
    auto* picture = background->AddComponent<SpriteRenderer>();
    picture->sprite = "game_background";
    picture->size = {DynamicScreen::DESIGN_WIDTH * 1.25f, DynamicScreen::DESIGN_HEIGHT * 1.25f};
    picture->orderInLayer = -200;
    auto* cover = background->AddComponent<ScreenCover>();
    cover->size = picture->size;
    cover->camera = camera;

    GameObject* level = GameObject::Create("Level", root);
    level->AddComponent<TemplateStorage>()->Configure(BoardTemplates::TemplateStorageItems());
    auto* handler = level->AddComponent<BoardHandler>();
    handler->levelRoot = level;

    Templates::Instantiate(IngameUIManager::templateName, root);
    // After the HUD, which it places first.
    auto* layout = root->AddComponent<LevelLayout>();
    layout->camera = camera;
    layout->levelRoot = level;
    layout->boardHandler = handler;
    layout->Apply();
    GameObject::Create("InputModule", root)->AddComponent<InputModule>();
    GameObject::Create("KeyboardPlay", root)->AddComponent<BoardCursor>();
}

void Register() {
    if (!SceneManager::IsRegistered(sceneName)) SceneManager::Register(sceneName, &Build);
}

}  // namespace Quorvane::GameScene
