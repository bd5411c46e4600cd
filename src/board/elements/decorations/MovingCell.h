#pragma once
// A cell that shuttles back and forth: between turns it travels to its next place with everything
// on it; the move after goes back.
#include <cstdint>

#include "board/elements/decorations/Decoration.h"
#include "board/model/BoardPosition.h"
#include "board/model/Side.h"

namespace Quorvane {

class Cell;

class MovingCell : public Decoration {
public:
    using Decoration::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell) override;
    void SetData(Side direction_, int32_t distance_);
    // Starts the cell towards its next place; the move after goes back.
    void Move(float duration);
    // The cell takes its new place in the map, its name and pos.
    void SetNewPositionAfterMoving();

    Side direction = Side::Null;
    int32_t distance = 0;
    BoardPosition targetPos{-1, -1};
};

}  // namespace Quorvane
