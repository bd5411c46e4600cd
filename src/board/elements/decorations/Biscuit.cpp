// Biscuits under grass: a biscuit is uncovered, and collected, on the first frame on which none of
// the cells it lies under has grass left. Cells it would cover outside the board or at holes do not
// count.
#include <vector>

#include "board/Board.h"
#include "board/IngameLink.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/Block.h"
#include "board/elements/decorations/Decoration.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Tween.h"

namespace Quorvane {
namespace {

constexpr float kTurnUprightSeconds = 0.5f;
constexpr float kShrinkSeconds = 1.0f;
constexpr float kCollectedScale = 0.25f;

}  // namespace

void Biscuit::Update() {
    isDiscovered = true;
    for (const Handle<Cell>& covered : listCoveredCell) {
        const Cell* cell = covered.Get();
        if (cell && dynamic_cast<const GrassTile*>(cell->SlotCarpet.Get())) {
            isDiscovered = false;
            break;
        }
    }
    if (isDestroying || !isDiscovered) return;
    isDestroying = true;
    StartRoutine(Collect(this));
}

Routine Biscuit::Collect(Handle<Biscuit> biscuit) {
    Biscuit* self = biscuit.Get();
    if (!self) co_return;
    // Above the board while it leaves.
    GameObject* holder = self->body.Get() ? self->body.Get() : self->gameObject();
    std::vector<SpriteRenderer*> pictures;
    holder->GetComponentsInChildren<SpriteRenderer>(pictures, true);
    for (SpriteRenderer* picture : pictures) picture->SetSortingLayer(Board::sortingLayerEffect);

    if (self->isHorizontal) {
        Tweens::RotateZ(self->gameObject(), 0.0f, kTurnUprightSeconds);
        co_await Seconds(kTurnUprightSeconds);
        self = biscuit.Get();
        if (!self) co_return;
    }
    Tweens::Scale(self->gameObject(), kCollectedScale, kShrinkSeconds);
    IngameLink::DecreaseClearCondition(self->gameObject(), BoardIngredient::Biscuit, false);
}

}  // namespace Quorvane
