// Rotating squares: after a turn every cell of a square moves a quarter turn about the square's
// centre, with its chip, obstacles and decorations. The generators stay with their board positions:
// a generator leaves its cell when the turn starts and is attached to the cell that arrives in its
// place when the turn ends.
#include "board/elements/decorations/RotatingCell.h"

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "board/rules/Generator.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace Quorvane {
namespace {

constexpr int32_t kNoGenerator = -1;
constexpr int32_t kColorChipGenerator = 0;
constexpr int32_t kToyMouseGenerator = 1;

}  // namespace

void RotatingCell::Initialize(BoardIngredient type_, Cell* cell) {
    Place(type_, cell, Board::orderInLayerTile);
}

void RotatingCell::SetData(float centerPosX_, float centerPosY_, bool clockwise_) {
    centerPosX = centerPosX_;
    centerPosY = centerPosY_;
    clockwise = clockwise_;
}

BoardPosition RotatingCell::GetPositionToRotation(bool clockwise_) const {
    const Cell* cell = curCell.Get();
    if (!cell) return BoardPosition::Invalid();
    const float px = static_cast<float>(cell->pos.x);
    const float py = static_cast<float>(cell->pos.y);
    const float dx = px - centerPosX;
    const float dy = py - centerPosY;
    if (clockwise_) return {static_cast<int32_t>(centerPosX + dy), static_cast<int32_t>(centerPosY - dx)};
    return {static_cast<int32_t>(centerPosX - dy), static_cast<int32_t>(centerPosY + dx)};
}

void RotatingCell::Rotate(float duration) {
    Cell* cell = curCell.Get();
    if (!cell) return;
    generatorType = kNoGenerator;
    if (Generator* generator = cell->generator.Get()) {
        generatorType = dynamic_cast<GeneratorOfColorChipWithToyMouse*>(generator) ? kToyMouseGenerator
                                                                                   : kColorChipGenerator;
        cell->generator.Reset();
        // Disabled at once, so it makes nothing more before it is gone.
        generator->SetEnabled(false);
        GameObject::Destroy(generator);
    }
    BoardHandler* handler = cell->boardHandler.Get();
    targetPos = GetPositionToRotation(clockwise);
    prevCell = handler ? handler->GetCell(GetPositionToRotation(!clockwise)) : nullptr;

    GameObject* object = cell->gameObject();
    const Cell* target = handler ? handler->GetCell(targetPos) : nullptr;
    const GameObject* board = object->parent();
    // Where the cell at the target stands now; a square over a hole goes by the board layout.
    const Vec3 to = target  ? target->gameObject()->position()
                    : board ? board->TransformPoint(Board::GetPositionByBoardPos(targetPos))
                            : Board::GetPositionByBoardPos(targetPos);
    Tweens::Move(object, to, duration);
}

void RotatingCell::SetNewPositionAfterRotating() {
    Cell* cell = curCell.Get();
    if (!cell || !IsInsideBoard(targetPos)) return;
    if (Cell* arriving = prevCell.Get()) {
        if (generatorType == kToyMouseGenerator) {
            arriving->gameObject()->AddComponent<GeneratorOfColorChipWithToyMouse>();
        } else if (generatorType == kColorChipGenerator) {
            arriving->gameObject()->AddComponent<GeneratorOfColorChip>();
        }
    }
    if (BoardHandler* handler = cell->boardHandler.Get()) handler->ChangePositionOfCell(targetPos, cell);
    cell->PlaceAt(targetPos);
}

}  // namespace Quorvane
