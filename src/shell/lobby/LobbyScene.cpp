#include "shell/lobby/LobbyScene.h"

#include <cstdio>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Templates.h"
#include "engine/Ui.h"
#include "framework/ButtonLabel.h"
#include "framework/LocalizationText.h"
#include "framework/PopupManager.h"
#include "framework/PopupSettings.h"
#include "framework/ScreenLayout.h"
#include "framework/SoundManager.h"
#include "shell/LoadingHandler.h"
#include "shell/ShellStrings.h"
#include "shell/ShellUi.h"
#include "shell/lobby/Lobby.h"
#include "shell/lobby/LobbyCarList.h"
#include "shell/lobby/LobbyGirlList.h"
#include "shell/lobby/LobbyLife.h"
#include "shell/lobby/LobbySections.h"
#include "shell/lobby/LobbyTooltip.h"
#include "shell/lobby/LobbyValueBtn.h"

namespace Quorvane::LobbyScene {
namespace {

using ShellUi::AddLabel;
using ShellUi::AddObject;
using ShellUi::AddPicture;

// Drawing order inside the UI layer, back to front.
enum Order : int {
    kBackground = 0,
    kCar = 10,  // the frame; its parts follow at 11 ...
    kGirl = 40,
    kButtons = 60,
    kBubbles = 80,
    kFlight = 150,
    kCover = 200,
};

// The objects on this layer are drawn by the clip camera (the lobby's effects).
constexpr int kClipLayer = 8;

// Where each part of the lobby sits on the safe area of the screen, held sideways and upright.
// Sideways keeps the design picture: the coin counter in the top-left corner, the girl at the
// left, the car on the floor beside her, Play and Build in the bottom-right corner. Upright the
// counter stays at the top, the car and the girl share the middle, and the buttons sit at the
// bottom, where a thumb reaches them.
using Placement = ScreenAnchor::Placement;
struct Spot {
    Placement landscape, portrait;
};
constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0}, kMiddle{0.5f, 0.5f};
constexpr Spot kCoinCounterAt{{kTopLeft, {150, -56}}, {kTopLeft, {150, -56}}};
constexpr Spot kSettingsAt{{kTopRight, {-60, -56}}, {kTopRight, {-60, -56}}};
constexpr Spot kCarAt{{kBottom, {132, 280}}, {kMiddle, {0, 150}}};
constexpr Spot kGirlAt{{kBottomLeft, {240, 260}}, {kMiddle, {-170, -170}}};
constexpr Spot kTalkAt{{kBottomLeft, {458, 490}}, {kMiddle, {150, -60}}};
constexpr Spot kPlayAt{{kBottomRight, {-188, 65}}, {kBottom, {140, 65}}};
constexpr Spot kBuildAt{{kBottomRight, {-458, 65}}, {kBottom, {-170, 65}}};
constexpr Spot kGuidePlayAt{{kBottomRight, {-328, 180}}, {kBottom, {130, 238}}};
constexpr Vec2 kCreateParticleRise{0, 60};
// Where the bunting's string meets the walls and where the lamp's cord meets the ceiling, on the
// 1136 x 640 wall picture.
constexpr Vec3 kBuntingPivot{0, 294, 0};
constexpr Vec3 kLampPivot{132, 320, 0};
// The widest the labels may be: Play's green less its rounded ends; Build's right of the hammer.
constexpr float kPlayLabelWidth = 190;
constexpr float kBuildLabelWidth = 100;
constexpr float kBubbleInset = 56;  // a speech bubble's outline and air, both sides together

Spot Raised(Spot spot, Vec2 by) {
    spot.landscape.offset = spot.landscape.offset + by;
    spot.portrait.offset = spot.portrait.offset + by;
    return spot;
}

// The buttons and the girl slide in inside their holders.
GameObject* AddAnchored(GameObject& parent, const char* name, Spot spot) {
    return ShellUi::AddAnchored(parent, name, spot.landscape, spot.portrait);
}

void RegisterGirl() {
    if (Templates::Has(GIRL_TEMPLATE)) return;
    Templates::Register(GIRL_TEMPLATE, [](GameObject& root) {
        AddPicture(root, "char", "lobby_girl", {300, 440}, {0, 0, 0}, kGirl);
        AddPicture(root, "charLove", "lobby_girl_love", {300, 440}, {0, 0, 0}, kGirl)->gameObject()->SetActive(false);
        AddPicture(root, LobbyLife::BLINK_NAME, "lobby_girl_blink", {300, 440}, {0, 0, 0}, kGirl + 1)
            ->gameObject()
            ->SetActive(false);
    });
}

void RegisterCar() {
    if (Templates::Has(CAR_TEMPLATE)) return;
    Templates::Register(CAR_TEMPLATE, [](GameObject& root) {
        AddPicture(root, "Frame", "lobby_car_frame", {560, 300}, {0, 0, 0}, kCar);
        GameObject* steps = AddObject(root, "step", {0, 0, 0});
        // For i = 7 this makes part "07" with picture "lobby_car_step_07" at order 17. The
        // two-digit names must match those built in LobbyCarList::FindSteps, and the last order,
        // 20, stays below the girl's 40. Parts start switched off; InitSteps turns on the bought
        // ones.
        for (int i = 1; i <= 10; ++i) {
            char name[8], picture[32];
            std::snprintf(name, sizeof name, "%02d", i);
            std::snprintf(picture, sizeof picture, "lobby_car_step_%02d", i);
            AddPicture(*steps, name, picture, {560, 300}, {0, 0, 0}, kCar + i)->gameObject()->SetActive(false);
        }
    });
}

void RegisterCoin() {
    if (Templates::Has(COIN_TEMPLATE)) return;
    Templates::Register(COIN_TEMPLATE, [](GameObject& root) {
        auto* image = root.AddComponent<Image>();
        image->sprite = "ui_coin";
        image->size = {48, 48};
        image->SetSortingLayer(ShellUi::LAYER);
        // Puts the flying coins in front of buttons and bubbles but behind the loading cover.
        image->orderInLayer = kFlight;
    });
}

LobbyValueBtn* AddValueButton(GameObject& parent, const char* name, const char* picture, Vec2 size, Vec3 at,
                              Vec3 valueAt, float valueSize, Color valueColor) {
    Button* button = ShellUi::AddButton(parent, name, picture, size, at, kButtons);
    GameObject* object = button->gameObject();
    auto* value = object->AddComponent<LobbyValueBtn>();
    value->btn = button;
    // The label starts empty and gets its number from SetValue. Its order is two above the button
    // picture, so the picture can't hide it.
    value->txt = AddLabel(*object, "Txt", "", valueSize, valueAt, kButtons + 2, valueColor);
    return value;
}

LobbyTooltip* AddTooltip(GameObject& parent, const char* name, const char* picture, Vec2 size, Spot at,
                         Vec3 textAt) {
    GameObject* holder = AddAnchored(parent, name, at);
    auto* tooltip = holder->AddComponent<LobbyTooltip>();
    GameObject* box = AddObject(*holder, "Container", {0, 0, 0});
    box->AddComponent<CanvasGroup>();
    AddPicture(*box, "Bubble", picture, size, {0, 0, 0}, kBubbles);
    tooltip->container = box;
    tooltip->txt1 = AddLabel(*box, "Txt1", "", 22, textAt + Vec3{0, 26, 0}, kBubbles + 1);
    tooltip->txt2 = AddLabel(*box, "Txt2", "", 30, textAt + Vec3{0, -6, 0}, kBubbles + 1);
    tooltip->txt3 = AddLabel(*box, "Txt3", "", 20, textAt + Vec3{0, -36, 0}, kBubbles + 1);
    // Every line keeps inside the bubble's body, in either language.
    for (const Handle<LocalizationText>& line : {tooltip->txt1, tooltip->txt2, tooltip->txt3})
        line.Get()->maxWidth = size.x - kBubbleInset;
    return tooltip;
}

ParticleSystem* AddSparkles(GameObject& parent, const char* name, Spot at, int count) {
    GameObject* object = AddAnchored(parent, name, at);
    object->layer = kClipLayer;
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->picture = "lobby_build_sparkle";
    particles->burstCount = count;
    particles->startSize = 48;
    particles->endSize = 12;
    particles->speedMin = 80;
    particles->speedMax = 220;
    particles->gravity = -60;
    particles->lifetime = 0.8f;
    particles->sortingLayer = ShellUi::LAYER;
    particles->orderInLayer = kFlight - 1;
    return particles;
}

}  // namespace

void RegisterTemplates() {
    RegisterGirl();
    RegisterCar();
    RegisterCoin();
}

void Build(Scene&) {
    RegisterTemplates();
    GameObject* root = GameObject::Create(Lobby::sceneName);
    auto* lobby = root->AddComponent<Lobby>();

    Camera* ui = ShellUi::AddCamera(*root, "CameraUI", 0);
    ui->cullingMask = ~(1u << kClipLayer);
    Camera* clip = ShellUi::AddCamera(*root, "CameraClip", 1);
    clip->cullingMask = 1u << kClipLayer;
    lobby->cameraUI = ui;
    lobby->cameraClip = clip;

    // Background and car.
    GameObject* bgObject = AddObject(*root, "Bg", {0, 0, 0});
    Image* wall = ShellUi::AddBackground(*bgObject, "Picture", "lobby_background", {1136, 640}, kBackground);
    auto* bg = bgObject->AddComponent<LobbyBg>();
    // The bunting and the lamp hang from the top of the picture, so that they can sway.
    GameObject* wallObject = wall->gameObject();
    GameObject* buntingObject = AddObject(*wallObject, "Bunting", kBuntingPivot);
    AddPicture(*buntingObject, "Picture", "lobby_bunting", {1136, 100}, {0, -24, 0}, kBackground + 1);
    GameObject* lampObject = AddObject(*wallObject, "Lamp", kLampPivot);
    AddPicture(*lampObject, "Picture", "lobby_lamp", {80, 100}, {0, -50, 0}, kBackground + 1);
    GameObject* glint = AddPicture(*lampObject, "Glint", "lobby_lamp_glint", {34, 34}, {0, -91, 0}, kBackground + 2)
                            ->gameObject();
    glint->SetActive(false);
    GameObject* carsObject = AddAnchored(*bgObject, "Cars", kCarAt);
    auto* cars = carsObject->AddComponent<LobbyCarList>();
    cars->container = carsObject;
    cars->list = {CAR_TEMPLATE};
    AddObject(*carsObject, "000", {0, 0, 0});
    bg->cars = cars;
    lobby->bg = bg;
    GameObject* partSparkle = AddPicture(*carsObject, "PartSparkle", "lobby_lamp_glint", {44, 44}, {0, 0, 0},
                                         kCar + 20)->gameObject();
    partSparkle->SetActive(false);

    // Top: the coin counter.
    GameObject* topObject = AddObject(*root, "Top", {0, 0, 0});
    auto* top = topObject->AddComponent<LobbyTop>();
    top->btnCoin = AddValueButton(*AddAnchored(*topObject, "CoinCorner", kCoinCounterAt), "btnCoin",
                                  "lobby_coin_counter", {260, 72}, {0, 0, 0}, {36, 0, 0}, 34, ShellUi::INK);
    Button* gear = ShellUi::AddButton(*AddAnchored(*topObject, "SettingsCorner", kSettingsAt), "btnSettings",
                                      "ui_gear", {80, 80}, {0, 0, 0}, kButtons);
    gear->AddListener([] {
        if (SoundManager* sound = SoundManager::Instance()) sound->effect()->Play("st_lobby_common_button");
        PopupManager::Instance()->Show<PopupSettings>();
    });
    top->btnSettings = gear;
    lobby->top = top;

    // Bottom: the girl, the buttons and the bubbles.
    GameObject* bottomObject = AddObject(*root, "Bottom", {0, 0, 0});
    auto* bottom = bottomObject->AddComponent<LobbyBottom>();
    GameObject* girlsObject = AddObject(*AddAnchored(*bottomObject, "GirlSpot", kGirlAt), "Girls", {0, 0, 0});
    auto* girls = girlsObject->AddComponent<LobbyGirlList>();
    girls->container = girlsObject;
    girls->list = {GIRL_TEMPLATE};
    AddObject(*girlsObject, "000", {0, 0, 0});
    bottom->girls = girls;

    auto* life = root->AddComponent<LobbyLife>();
    life->girls = girls;
    life->breathing = girlsObject;
    life->bunting = buntingObject;
    life->lamp = lampObject;
    life->glint = glint;
    life->cars = cars;
    life->partSparkle = partSparkle;

    // The labels keep inside the pills' green (y -33 to 43, rounded ends 32 wide): the caption
    // clear of the highlight at the top, the number clear of the bottom edge.
    LobbyValueBtn* play =
        AddValueButton(*AddAnchored(*bottomObject, "PlayCorner", kPlayAt), "btnPlay", "lobby_btn_play",
                       {280, 110}, {0, 0, 0}, {0, -10, 0}, 38, ButtonLabel::COLOR);
    play->txt.Get()->maxWidth = kPlayLabelWidth;
    LocalizationText* playCaption =
        AddLabel(*play->gameObject(), "Caption", ShellUi::Local(ShellStrings::LEVEL), 22, {0, 21, 0},
                 kButtons + 2, ButtonLabel::COLOR);
    playCaption->maxWidth = kPlayLabelWidth;
    playCaption->stringTableID = ShellStrings::LEVEL;  // follows a change of language
    bottom->btnPlay = play;
    LobbyValueBtn* build =
        AddValueButton(*AddAnchored(*bottomObject, "BuildCorner", kBuildAt), "btnBuild", "lobby_btn_build",
                       {220, 110}, {0, 0, 0}, {34, -14, 0}, 28, ButtonLabel::COLOR);
    build->txt.Get()->maxWidth = kBuildLabelWidth;
    LocalizationText* buildCaption =
        AddLabel(*build->gameObject(), "Caption", ShellUi::Local(ShellStrings::BUILD), 26, {34, 18, 0},
                 kButtons + 2, ButtonLabel::COLOR);
    buildCaption->maxWidth = kBuildLabelWidth;
    buildCaption->stringTableID = ShellStrings::BUILD;
    build->SetValue(Lobby::STEP_PRICE, false);
    bottom->btnBuild = build;

    bottom->guidePlay = AddTooltip(*bottomObject, "guidePlay", "lobby_tooltip_guide", {380, 120}, kGuidePlayAt,
                                   {0, -16, 0});
    bottom->talk = AddTooltip(*bottomObject, "talk", "lobby_tooltip_talk", {300, 130}, kTalkAt, {6, 6, 0});
    lobby->bottom = bottom;

    // Effects: coins fly from the play button to the counter; sparkles where a part appears.
    GameObject* effectObject = AddObject(*root, "Effect", {0, 0, 0});
    auto* effect = effectObject->AddComponent<LobbyEffect>();
    effect->coin.container = effectObject;
    effect->coin.item = COIN_TEMPLATE;
    effect->coin.startTarget = play->gameObject();
    effect->coin.endTarget = top->btnCoin.Get()->gameObject();
    effect->create.particle = AddSparkles(*effectObject, "Create", kCarAt, 10);
    effect->createParticle.particle =
        AddSparkles(*effectObject, "CreateParticle", Raised(kCarAt, kCreateParticleRise), 18);
    lobby->effect = effect;

    lobby->cheat = AddObject(*root, "Cheat", {0, 0, 0})->AddComponent<LobbyCheat>();

    // The loading cover, over everything, off until a level is asked for.
    GameObject* loadingObject = AddObject(*root, "Loading", {0, 0, 0});
    auto* loading = loadingObject->AddComponent<LobbyLoading>();
    GameObject* cover = AddObject(*loadingObject, "CanvasLoading", {0, 0, 0});
    cover->AddComponent<CanvasGroup>();
    ShellUi::AddBackground(*cover, "Picture", "lobby_loading_cover", {1136 * 1.25f, 640 * 1.25f}, kCover);
    cover->SetActive(false);
    loading->canvasLoading = cover;
    lobby->loading = loading;
}

}  // namespace Quorvane::LobbyScene
