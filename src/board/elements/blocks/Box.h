#pragma once
// A box fills its cell (base slot) and fixes it; it cracks from direct hits and from matches next
// to it, over up to five levels.
#include <cstdint>

#include "board/elements/blocks/Block.h"
#include "board/model/BoardIngredient.h"
#include "engine/GameObject.h"

namespace Quorvane {

class Cell;

class Box : public Block {
public:
    using Block::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell, int32_t level) override;
    void ResetCurrentCellStatus() override;  // a box fixes its cell
    bool CanBeBurstedByNearCell() override { return true; }
    void BurstBlock() override;
    GameObject* BoxBylevel() const { return levelPicture.Get(); }

protected:
    void LeaveCell(Cell& cell) override;
};

}  // namespace Quorvane
