#pragma once
// A chip of one of the six colours: the chips that match.
#include "board/elements/chips/Chip.h"
#include "board/model/BoardIngredient.h"

namespace Quorvane {

class Cell;

class ColorChip : public Chip {
public:
    using Chip::Initialize;
    // Also draws at the chips' order and takes its place on the cell.
    void Initialize(BoardIngredient type_, Cell* cell) override;
};

}  // namespace Quorvane
