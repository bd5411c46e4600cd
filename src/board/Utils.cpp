/*
 * Switches the sprite renderers under an object on or off and formats whole numbers with thousands
 * separators. Both switches share one helper that differs only in the flag.
 */
#include "board/Utils.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Graphics.h"

namespace Quorvane {
namespace {

void SetAllSpriteRenderers(GameObject* obj, bool enabled) {
    if (!obj) return;
    std::vector<SpriteRenderer*> renderers;
    obj->GetComponentsInChildren<SpriteRenderer>(renderers, true);
    for (SpriteRenderer* renderer : renderers) renderer->SetEnabled(enabled);
}

}  // namespace

void Utils::EnableAllSpriteRenderer(GameObject* obj) {
    SetAllSpriteRenderers(obj, true);
}
void Utils::DisableAllSpriteRenderer(GameObject* obj) {
    SetAllSpriteRenderers(obj, false);
}

std::string Utils::GetCurrencyNumberString(int32_t value) {
    // Work on the magnitude as 64 bits so that INT32_MIN has one too.
    int64_t magnitude = value;
    const bool negative = magnitude < 0;
    if (negative) magnitude = -magnitude;
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come form whole groups of three: 1234567
        // has seven digits, so commas precede i = 1 and i = 4. The test i > 0 keeps 123456 from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace Quorvane
