#include "board/elements/decorations/Decoration.h"

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/Utils.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"

namespace Quorvane {

void Decoration::Place(BoardIngredient type_, Cell* cell, int orderInLayer) {
    Element::Initialize(type_, cell);
    curCell = cell;
    if (SpriteRenderer* renderer = Sprite()) renderer->orderInLayer = orderInLayer;
}

void Conveyor::Initialize(BoardIngredient type_, Cell* cell) {
    Place(type_, cell, Board::orderInLayerTile);
}

void RotatingCell::Initialize(BoardIngredient type_, Cell* cell) {
    Place(type_, cell, Board::orderInLayerTile);
}

void RotatingCell::SetData(float centerPosX_, float centerPosY_, bool clockwise_) {
    centerPosX = centerPosX_;
    centerPosY = centerPosY_;
    clockwise = clockwise_;
}

void MovingCell::Initialize(BoardIngredient type_, Cell* cell) {
    Place(type_, cell, Board::orderInLayerTile);
}

void MovingCell::SetData(Side direction_, int32_t distance_) {
    direction = direction_;
    distance = distance_;
}

void Biscuit::Initialize(BoardIngredient type_, Cell* cell) {
    Element::Initialize(type_, cell);
    curCell = cell;
    GameObject* holder = body.Get() ? body.Get() : gameObject();
    std::vector<SpriteRenderer*> renderers;
    holder->GetComponentsInChildren<SpriteRenderer>(renderers, true);
    for (SpriteRenderer* renderer : renderers) renderer->orderInLayer += Board::orderInLayerTile;
}

void Biscuit::SetData(bool isHorizontal_, int32_t magnification) {
    isHorizontal = isHorizontal_;
    const float m = static_cast<float>(magnification);
    constexpr float cs = Board::cellSize;
    GameObject* self = gameObject();
    if (isHorizontal) {
        self->SetLocalPosition({(m - 0.5f) * cs, -(m - 1) * cs / 2, 0});
        self->SetLocalRotationZ(90);
    } else {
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
        for (int32_t j = 0; j > -rows; --j)
            listCoveredCell.push_back(handler->GetCell(cell->pos.x + i, cell->pos.y + j));
    }
}

void BringDownGoal::Initialize(BoardIngredient type_, Cell* cell) {
    Element::Initialize(type_, cell);
    curCell = cell;
    if (cell) cell->isBringDownGoal = true;
}

void BringDownGoal::Start() {
    Cell* cell = curCell.Get();
    if (!cell) return;
    const DropDirection direction = cell->DropDir();
    gameObject()->SetLocalPosition(Utils::GetNormalizedEndPositionOfDirection(direction) *
                                   (Board::cellSize * 0.5f));
    gameObject()->SetLocalRotationZ(Utils::GetRotationOfDirection(direction));
}

}  // namespace Quorvane
