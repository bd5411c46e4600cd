#pragma once
// The exit marker of a cell where toy mice leave the board.
#include "board/elements/decorations/Decoration.h"

namespace Quorvane {

class Cell;

class BringDownGoal : public Decoration {
public:
    using Decoration::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell) override;

protected:
    // Sits on the edge chips leave the cell by, turned with the drop direction.
    void Start() override;
};

}  // namespace Quorvane
