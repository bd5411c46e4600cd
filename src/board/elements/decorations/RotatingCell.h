#pragma once
// One cell of a rotating square: between turns it travels a quarter turn about the centre with
// everything on it and takes its new place.
#include <cstdint>

#include "board/elements/decorations/Decoration.h"
#include "board/model/BoardPosition.h"
#include "engine/Object.h"

namespace Quorvane {

class Cell;

class RotatingCell : public Decoration {
public:
    using Decoration::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell) override;
    void SetData(float centerPosX_, float centerPosY_, bool clockwise_);
    // This cell's position turned a quarter turn about the centre.
    BoardPosition GetPositionToRotation(bool clockwise_) const;
    // Takes the generator off, and starts the cell on its way to the next place of the square.
    void Rotate(float duration);
    // The cell takes its new place: the generator goes to the cell now at the old place, the map and
    // the cell's name and pos follow.
    void SetNewPositionAfterRotating();

    float centerPosX = 0;
    float centerPosY = 0;
    bool clockwise = true;
    int32_t generatorType = -1;  // -1 none, 0 colour chips, 1 with toy mice
    Handle<Cell> prevCell;
    BoardPosition targetPos{-1, -1};
};

}  // namespace Quorvane
