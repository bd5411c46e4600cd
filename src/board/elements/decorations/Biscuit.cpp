// Biscuits under grass: a biscuit is uncovered, and collected, on the first frame on which none of
// the cells it lies under has grass left. Cells it would cover outside the board or at holes do not
// count.
#include "board/elements/decorations/Biscuit.h"

#include <vector>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/IngameLink.h"
#include "board/elements/Cell.h"
#include "board/elements/blocks/GrassTile.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Tween.h"

namespace Quorvane {
namespace {

constexpr float kTurnUprightSeconds = 0.5f;
constexpr float kShrinkSeconds = 1.0f;
constexpr float kCollectedScale = 0.25f;

}  // namespace

void Biscuit::Initialize(BoardIngredient type_, Cell* cell) {
    Element::Initialize(type_, cell);
    // SetData measures from this cell, so Initialize has to come first.
    curCell = cell;
    GameObject* holder = body.Get() ? body.Get() : gameObject();
    std::vector<SpriteRenderer*> renderers;
    holder->GetComponentsInChildren<SpriteRenderer>(renderers, true);
    // Added to each picture's own order, which keeps the pictures stacked among themselves as
    // before.
    for (SpriteRenderer* renderer : renderers) renderer->orderInLayer += Board::orderInLayerTile;
}

void Biscuit::SetData(bool isHorizontal_, int32_t magnification) {
    isHorizontal = isHorizontal_;
    const float m = static_cast<float>(magnification);
    constexpr float cs = Board::cellSize;
    GameObject* self = gameObject();
    if (isHorizontal) {
        // The centre of the covered rectangle, measured from the top-left cell. With magnification
        // 2 it spans 4 by 2 cells, so the centre lies 1.5 cells right and 0.5 down.
        self->SetLocalPosition({(m - 0.5f) * cs, -(m - 1) * cs / 2, 0});
        self->SetLocalRotationZ(90);
    } else {
        // Upright, the two axes swap: magnification 1 covers 1 by 2 cells, centred half a cell
        // down.
        self->SetLocalPosition({(m - 1) * cs / 2, -(m - 0.5f) * cs, 0});
        self->SetLocalRotationZ(0);
    }
    self->SetLocalScale({m * 0.25f, m * 0.25f, m * 0.25f});

    listCoveredCell.clear();
    Cell* cell = curCell.Get();
    BoardHandler* handler = cell ? cell->boardHandler.Get() : nullptr;
    if (!cell || !handler) return;
    const int32_t columns = isHorizontal ? 2 * magnification : magnification;
    const int32_t rows = isHorizontal ? magnification : 2 * magnification;
    for (int32_t i = 0; i < columns; ++i) {
        // Rows run downwards as y falls: 2 rows from y 5 are 5 and 4.
        for (int32_t j = 0; j > -rows; --j)
            listCoveredCell.push_back(handler->GetCell(cell->pos.x + i, cell->pos.y + j));
    }
}

// Looks at the grass afresh each frame and stops at the first covered cell that still has some. An
// empty list counts as uncovered, so SetData has to fill it before the first Update.
void Biscuit::Update() {
    isDiscovered = true;
    for (const Handle<Cell>& covered : listCoveredCell) {
        const Cell* cell = covered.Get();
        if (cell && dynamic_cast<const GrassTile*>(cell->SlotCarpet.Get())) {
            isDiscovered = false;
            break;
        }
    }
    // isDestroying stays set, so the collection starts only once.
    if (isDestroying || !isDiscovered) return;
    isDestroying = true;
    StartRoutine(Collect(this));
}

// Static and working through a handle, because the biscuit may be gone when the wait ends.
Routine Biscuit::Collect(Handle<Biscuit> biscuit) {
    Biscuit* self = biscuit.Get();
    if (!self) co_return;
    // Above the board while it leaves.
    GameObject* holder = self->body.Get() ? self->body.Get() : self->gameObject();
    std::vector<SpriteRenderer*> pictures;
    holder->GetComponentsInChildren<SpriteRenderer>(pictures, true);
    for (SpriteRenderer* picture : pictures) picture->SetSortingLayer(Board::sortingLayerEffect);

    // A lying biscuit turns upright for 0.5 s before it shrinks; an upright one shrinks at once.
    if (self->isHorizontal) {
        Tweens::RotateZ(self->gameObject(), 0.0f, kTurnUprightSeconds);
        co_await Seconds(kTurnUprightSeconds);
        self = biscuit.Get();
        if (!self) co_return;
    }
    Tweens::Scale(self->gameObject(), kCollectedScale, kShrinkSeconds);
    // The goal is told as the shrink begins, without waiting for its end.
    IngameLink::DecreaseClearCondition(self->gameObject(), BoardIngredient::Biscuit, false);
}

}  // namespace Quorvane
