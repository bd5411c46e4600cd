#pragma once
// One goal display: the goal's icon, the count still shown as missing, and a check mark once the
// goal is done. The HUD keeps one per goal; the start and out-of-moves popups show copies.
//
// The display keeps its own count. The level's count drops the moment an item is collected; the
// display's drops when the collected item lands on the icon (the HUD's flight), so the number the
// player sees catches up with the flights.
#include <string>

#include "board/model/BoardIngredient.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Object.h"

namespace Quorvane {

class ClearCondition : public Component {
public:
    static constexpr const char* templateName = "ClearCondition";

    BoardIngredient conditionType = BoardIngredient::None;
    int32_t conditionCount = 0;
    Handle<SpriteRenderer> imgClearConditionIcon;
    Handle<Text> txtClearConditionCount;
    Handle<GameObject> objCheckIcon;

    // Type, count and icon; the check mark shows when the count is already 0 or less.
    void SetData(BoardIngredient type, int32_t count);
    // Shows the count, or the check mark (and 0 from then on) once it is 0 or less.
    void UpdateCount();
    // Shows another picture for the goal (the box goal takes the board's crate).
    void SetIcon(const std::string& picture);
    void DecreaseCount() { --conditionCount; }
    bool IsClear() const { return conditionCount <= 0; }
    // Draws the whole display in a sorting layer (the HUD's, or a popup's over its dim).
    void SetSortingLayer(const std::string& layer);

    // The picture that stands for a goal type.
    static std::string IconOf(BoardIngredient type);
    // A display made from the template under `parent` (null when the template is missing).
    static ClearCondition* Create(GameObject* parent);
    // Registers the display's template (unless content has its own).
    static void RegisterTemplate();
};

}  // namespace Quorvane
