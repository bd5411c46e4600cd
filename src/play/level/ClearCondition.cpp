/*
 * Runs one goal display: it picks the icon for a goal type, writes the remaining count and swaps
 * the number for a check mark at zero. RegisterTemplate must have supplied a template before
 * Create can instantiate one, and SetData then fills the new display. Later changes to the count
 * reach the screen through UpdateCount. The child objects are held by handle, and each is tested
 * before use, so a display lacking one of them still works.
 */
#include "play/level/ClearCondition.h"

#include <vector>

#include "content/CommonResource.h"
#include "engine/Templates.h"
#include "framework/TableManager.h"
#include "play/level/LevelStrings.h"

namespace Quorvane {

void ClearCondition::SetData(BoardIngredient type, int32_t count) {
    conditionType = type;
    conditionCount = count;
    if (SpriteRenderer* icon = imgClearConditionIcon.Get()) icon->sprite = IconOf(type);
    // Hidden first because UpdateCount can only switch the check on; a display reused for a new
    // goal would otherwise keep its old mark.
    if (GameObject* check = objCheckIcon.Get()) check->SetActive(false);
    if (Text* text = txtClearConditionCount.Get()) text->gameObject()->SetActive(true);
    UpdateCount();
}

// Call this after SetData, which overwrites the sprite with the type's own icon.
void ClearCondition::SetIcon(const std::string& picture) {
    if (SpriteRenderer* icon = imgClearConditionIcon.Get()) icon->sprite = picture;
}

void ClearCondition::UpdateCount() {
    if (conditionCount <= 0) {
        if (GameObject* check = objCheckIcon.Get()) check->SetActive(true);
        if (Text* text = txtClearConditionCount.Get()) text->gameObject()->SetActive(false);
        // Stops extra decrements from piling up: at 0, another DecreaseCount gives -1, and this
        // brings it back to 0.
        conditionCount = 0;
    }
    if (Text* text = txtClearConditionCount.Get()) text->text = std::to_string(conditionCount);
}

void ClearCondition::SetSortingLayer(const std::string& layer) {
    std::vector<RendererBase*> renderers;
    gameObject()->GetComponentsInChildren<RendererBase>(renderers, true);
    // orderInLayer is left alone, so the icon (1) stays below the count and check (3) in the new
    // layer.
    for (RendererBase* renderer : renderers) renderer->SetSortingLayer(layer);
}

std::string ClearCondition::IconOf(BoardIngredient type) {
    const GoalIcon* icon = CommonResource::Instance()->GetClearCondtiions(type);
    // A type without an entry yields an empty sprite name, which SetData still assigns over the
    // previous picture.
    return icon ? icon->sprite : std::string();
}

ClearCondition* ClearCondition::Create(GameObject* parent) {
    GameObject* object = Templates::Instantiate(templateName, parent);
    ClearCondition* display = object ? object->GetComponent<ClearCondition>() : nullptr;
    // A template without this component would otherwise leave an ownerless object under the
    // parent.
    if (object && !display) GameObject::DestroyImmediate(object);
    return display;
}

void ClearCondition::RegisterTemplate() {
    if (Templates::Has(templateName)) return;
    Templates::Register(templateName, [](GameObject& root) {
        // The frame's count tab sits at its lower right; the count (or the check) is written on it,
        // as large as the tab holds (a three-digit count and the Korean check are drawn smaller).
        constexpr Vec3 tab{14.0f, -17.5f, 0};
        constexpr float tabText = 25;
        auto* display = root.AddComponent<ClearCondition>();
        GameObject* frame = GameObject::Create("Frame", &root);
        auto* frameSprite = frame->AddComponent<SpriteRenderer>();
        frameSprite->sprite = "ui_goal_frame";
        frameSprite->size = {56, 56};

        GameObject* icon = GameObject::Create("Icon", &root);
        icon->SetLocalPosition({-2, 3, 0});
        auto* iconSprite = icon->AddComponent<SpriteRenderer>();
        iconSprite->size = {38, 38};
        iconSprite->orderInLayer = 1;
        display->imgClearConditionIcon = iconSprite;

        GameObject* count = GameObject::Create("Count", &root);
        count->SetLocalPosition(tab);
        auto* text = count->AddComponent<Text>();
        text->fontSize = 17;
        text->maxWidth = tabText;
        text->orderInLayer = 3;
        display->txtClearConditionCount = text;

        GameObject* check = GameObject::Create("Check", &root);
        check->SetLocalPosition(tab);
        auto* mark = check->AddComponent<Text>();
        mark->text = TableManager::LocalString(LevelStrings::CHECK);
        mark->fontSize = 14;
        mark->maxWidth = tabText;
        mark->color = {0.6f, 1.0f, 0.6f, 1};
        mark->orderInLayer = 3;
        check->SetActive(false);
        display->objCheckIcon = check;
    });
}

}  // namespace Quorvane
