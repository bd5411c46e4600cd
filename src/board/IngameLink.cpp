/*
 * Routes the board's reports of collected chips, cleared goals and combos to the installed level
 * manager, or handles them here while there is none. Each call looks the manager up afresh, so
 * installing or losing one takes effect at the next report.
 */
#include "board/IngameLink.h"

#include <algorithm>
#include <string>

#include "board/assets/BoardSound.h"
#include "board/document/LevelProperty.h"
#include "engine/Component.h"
#include "framework/Debug.h"

namespace Quorvane {

void IngameLink::Install(Component* manager) {
    // The cast crosses from Component to an interface it does not derive from, so it needs the
    // object's real type. A refused manager leaves the previous one installed.
    if (manager && !dynamic_cast<IngameManagerHooks*>(manager)) {
        Debug::LogError("the installed level manager does not take the board's calls");
        return;
    }
    installed_ = manager;
}

IngameManagerHooks* IngameLink::Installed() {
    return dynamic_cast<IngameManagerHooks*>(installed_.Get());
}

void IngameLink::CollectColorChip(Cell* parentTrfm, int32_t colorIndex) {
    if (IngameManagerHooks* hooks = Installed()) {
        hooks->CollectColorChip(parentTrfm, colorIndex);
        return;
    }
    if (colorIndex < 0 || colorIndex >= kColorChipCount) return;
    // Colour indices start at 0 and chip numbers at 1, so index 0 asks for chip number 1.
    const BoardIngredient type = ColorChipOfNumber(colorIndex + 1);
    if (levelProperty && levelProperty->FindClearCondition(type)) DecreaseClearCondition(nullptr, type, true);
}

void IngameLink::DecreaseClearCondition(GameObject* objThrowingItem, BoardIngredient type,
                                        bool isPoolingObj) {
    if (IngameManagerHooks* hooks = Installed()) {
        hooks->DecreaseClearCondition(objThrowingItem, type, isPoolingObj);
        return;
    }
    if (levelProperty) levelProperty->DecreaseClearCondition(type);
}

void IngameLink::IncreaseCombo() {
    if (IngameManagerHooks* hooks = Installed()) {
        hooks->IncreaseCombo();
        return;
    }
    ++ComboCount;
    // The count is raised first, so the first match plays sound 1; from the eighth on it stays at
    // 8.
    BoardSound::PlayEffect("pt_sfx_ingame_block_break_" + std::to_string(std::min(8, ComboCount)));
}

}  // namespace Quorvane
