/*
 * Builds the parts of the shell's screens as child objects of a given parent. The builders go
 * through AddObject, fill in the components and hand back a pointer the caller can adjust further,
 * as the splash does with a background's color. Pictures and labels share one sorting layer, and
 * the order argument ranks them within it. AddLabel takes finished text, so a caller that wants a
 * table row passes it through Local first.
 */
#include "shell/ShellUi.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Ui.h"
#include "framework/DynamicScreen.h"
#include "framework/LocalizationText.h"
#include "framework/TableManager.h"

namespace Quorvane::ShellUi {

std::string Local(int stringId) {
    return TableManager::LocalString(stringId);
}

GameObject* AddObject(GameObject& parent, const std::string& name, Vec3 at) {
    GameObject* object = GameObject::Create(name, &parent);
    object->SetLocalPosition(at);
    return object;
}

Image* AddPicture(GameObject& parent, const std::string& name, const std::string& picture, Vec2 size, Vec3 at,
                  int order) {
    auto* image = AddObject(parent, name, at)->AddComponent<Image>();
    image->sprite = picture;
    image->size = size;
    image->SetSortingLayer(LAYER);
    image->orderInLayer = order;
    return image;
}

LocalizationText* AddLabel(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                           Vec3 at, int order, Color color) {
    auto* label = AddObject(parent, name, at)->AddComponent<LocalizationText>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->SetSortingLayer(LAYER);
    label->orderInLayer = order;
    return label;
}

Button* AddButton(GameObject& parent, const std::string& name, const std::string& picture, Vec2 size, Vec3 at,
                  int order) {
    // The button goes on the picture's own object and both get the same size, so the pressed area
    // matches the drawn one.
    Image* image = AddPicture(parent, name, picture, size, at, order);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->size = size;
    return button;
}

Image* AddBackground(GameObject& parent, const std::string& name, const std::string& picture, Vec2 size, int order) {
    Image* image = AddPicture(parent, name, picture, size, {0, 0, 0}, order);
    // ScreenCover has to sit on the picture's object: the splash looks it up there, through the
    // returned image, to set containUpright.
    image->gameObject()->AddComponent<ScreenCover>()->size = size;
    return image;
}

GameObject* AddAnchored(GameObject& parent, const std::string& name, ScreenAnchor::Placement landscape,
                        ScreenAnchor::Placement portrait) {
    GameObject* holder = AddObject(parent, name, {0, 0, 0});
    holder->AddComponent<ScreenAnchor>()->Place(landscape, portrait);
    return holder;
}

Camera* AddCamera(GameObject& parent, const std::string& name, float depth) {
    // Ten units back on z, since backgrounds and anchored holders are placed at z 0.
    GameObject* object = AddObject(parent, name, {0, 0, -10});
    auto* camera = object->AddComponent<Camera>();
    camera->depth = depth;
    object->AddComponent<DynamicScreen>(false, 1.0f, 1.0f)->followResize = true;
    return camera;
}

}  // namespace Quorvane::ShellUi
