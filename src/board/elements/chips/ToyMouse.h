#pragma once
// The collectible toy mouse: falls like a chip, never matches, never bursts. A mouse at rest on an
// exit cell leaves the board and counts for its goal.
#include "board/elements/chips/Chip.h"
#include "board/model/BoardIngredient.h"

namespace Quorvane {

class Cell;

class ToyMouse : public Chip {
public:
    using Chip::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell) override;

protected:
    // Every frame: a mouse at rest on an exit cell is collected.
    void Update() override;
};

}  // namespace Quorvane
