#pragma once
// Grass lies on the cell's floor (carpet slot) and wears only from hits on its own cell, over up to
// two levels.
#include <cstdint>

#include "board/elements/blocks/Block.h"
#include "board/model/BoardIngredient.h"
#include "engine/GameObject.h"

namespace Quorvane {

class Cell;

class GrassTile : public Block {
public:
    using Block::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell, int32_t level) override;
    bool CanBeBurstedByNearCell() override { return false; }
    void BurstBlock() override;
    GameObject* GrassTileBylevel() const { return levelPicture.Get(); }

protected:
    void LeaveCell(Cell& cell) override;
};

}  // namespace Quorvane
