/*
 * Builds a scene that shows the content folder's SVG pictures as one sheet of labelled slots.
 * Loading registers the builder under the scene's name; the builder makes the camera, a root
 * fitted to the screen and the title, then reads the folder and adds a slot for each name. The
 * column count follows from the number of names, so the whole sheet fits the design area without
 * scrolling. Positions are measured from the centre of the sheet, with y growing upwards.
 */
#include "app/Showcase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Scene.h"
#include "framework/DynamicScreen.h"
#include "framework/ScreenLayout.h"
#include "platform/Paths.h"

namespace Quorvane::App {
namespace {

constexpr float kWidth = DynamicScreen::DESIGN_WIDTH, kHeight = DynamicScreen::DESIGN_HEIGHT;
constexpr float kTitleHeight = 52;
constexpr float kMargin = 6;
constexpr float kLabelHeight = 20;
constexpr int kMinColumns = 8;
// Only steers the choice of the column count. The slots' real shape comes from dividing the area
// by whole columns and rows.
constexpr float kSlotAspect = 1.3f;

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold in UTF-8 names, hence
    // the cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void MakeCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetLocalPosition({0, 0, -10});
    auto* camera = object->AddComponent<Camera>();
    camera->backgroundColor = {0.11f, 0.12f, 0.16f, 1};
    object->AddComponent<DynamicScreen>()->followResize = true;
}

Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, Vec2 at, float size,
               Color color) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLocalPosition({at.x, at.y, 0});
    auto* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    // Draws above the picture, which has order 1.
    label->orderInLayer = 2;
    return label;
}

void MakeSlot(GameObject* grid, const std::string& picture, Vec2 center, Vec2 slot) {
    GameObject* object = GameObject::Create(picture, grid);
    object->SetLocalPosition({center.x, center.y, 0});

    auto* tile = object->AddComponent<Image>();  // shows where a picture's margin ends
    tile->size = {slot.x - kMargin, slot.y - kMargin};
    tile->color = {1, 1, 1, 0.07f};

    // The room left for the picture after the margins and the label strip: a slot of 140 by 110
    // leaves 122 by 72.
    const Vec2 box{slot.x - 3 * kMargin, slot.y - kLabelHeight - 3 * kMargin};
    Vec2 own{56, 56};
    if (Renderer* renderer = Engine::backend().renderer()) {
        const Vec2 size = renderer->PictureSize(picture);
        if (size.x > 0 && size.y > 0) own = size;
    }
    // One factor for both sides keeps the proportions. In a box of 122 by 72, a picture of 200 by
    // 100 gets min(0.61, 0.72, 1.5) and is drawn 122 by 61, while one of 20 by 20 stops at 30 by
    // 30.
    const float scale = std::min({box.x / own.x, box.y / own.y, 1.5f});
    GameObject* art = GameObject::Create("picture", object);
    art->SetLocalPosition({0, kLabelHeight * 0.5f, 0});
    auto* sprite = art->AddComponent<SpriteRenderer>();
    sprite->sprite = picture;
    sprite->size = {own.x * scale, own.y * scale};
    sprite->orderInLayer = 1;

    // Long names get a smaller font rather than running into their neighbours.
    const float fit =
        (slot.x - 2 * kMargin) / (0.5f * static_cast<float>(std::max<std::size_t>(picture.size(), 1)));
    // The fit reckons half the font size per byte of the name. In a slot 140 wide, 20 letters give
    // 12.8, 10 letters are held to 13, and 40 letters would need 6.4 but stay at 8.
    MakeText(object, "name", picture, {0, -slot.y * 0.5f + kMargin + kLabelHeight * 0.5f - 2},
             std::clamp(fit, 8.0f, 13.0f), {0.86f, 0.88f, 0.94f, 1});
}

void BuildShowcase(Scene&) {
    MakeCamera();
    GameObject* root = GameObject::Create("Showcase");
    // The sheet is laid out sideways; a window held upright shows all of it, smaller.
    auto* fit = root->AddComponent<ScreenAnchor>();
    fit->fitSize = {kWidth, kHeight};
    fit->Place({0.5f, 0.5f}, {0, 0});
    MakeText(root, "title", kShowcaseTitle, {0, kHeight * 0.5f - kTitleHeight * 0.5f}, 28, Color::White());

    const std::vector<std::string> names = ShowcasePictureNames();
    if (names.empty()) {
        MakeText(root, "empty", "data/art 폴더에 그림이 없습니다 — no pictures in data/art", {0, 0}, 22,
                 {1, 0.6f, 0.5f, 1});
        // Going on without names would give zero rows and a division by zero in the slot height.
        return;
    }
    // Slots a third wider than tall, which leaves room for the longer names.
    const float gridHeight = kHeight - kTitleHeight - kMargin;
    const float n = static_cast<float>(names.size());
    // With c columns a slot's width to height ratio is n * width / (height * c * c); setting that
    // to kSlotAspect and solving for c gives the root. For 104 pictures on a grid twice as wide as
    // tall it is 12.6, so 13 columns and 8 rows.
    const int columns =
        std::max(kMinColumns, static_cast<int>(std::ceil(std::sqrt(n * kWidth / gridHeight / kSlotAspect))));
    // Rounds up, so a last row that is only partly filled still gets its space.
    const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
    const Vec2 slot{(kWidth - kMargin) / static_cast<float>(columns), gridHeight / static_cast<float>(rows)};
    // The slots together are one margin narrower than the sheet, so half a margin on the left
    // centres them.
    const float left = -kWidth * 0.5f + kMargin * 0.5f, top = kHeight * 0.5f - kTitleHeight;

    GameObject* grid = GameObject::Create("grid", root);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        MakeSlot(grid, names[i],
                 {left + (static_cast<float>(column) + 0.5f) * slot.x,
                  top - (static_cast<float>(row) + 0.5f) * slot.y},
                 slot);
    }
}

}  // namespace

std::vector<std::string> ShowcasePictureNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code overloads don't throw on file system errors: a folder that can't be opened
    // gives an empty list, and a failure midway ends the loop with the names found so far.
    // Subfolders aren't entered.
    for (std::filesystem::directory_iterator it(Paths::ContentDir() / "art", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == ".svg") names.push_back(it->path().stem().string());
    // Directory order is unspecified. Names that differ only in case fall back to a plain
    // comparison, so the order is the same on each run.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = Lower(a), lb = Lower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

Scene* LoadShowcase() {
    if (!SceneManager::IsRegistered(kShowcaseSceneName))
        SceneManager::Register(kShowcaseSceneName, &BuildShowcase);
    // When loading yields no scene, the active scene is left alone and the caller gets the null
    // pointer.
    Scene* scene = SceneManager::LoadScene(kShowcaseSceneName);
    if (scene) SceneManager::SetActiveScene(scene);
    return scene;
}

}  // namespace Quorvane::App
