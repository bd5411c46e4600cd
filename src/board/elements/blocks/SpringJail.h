#pragma once
// A spring jail locks the chip under it (layered slot) and fixes the cell; it breaks only from hits
// on its own cell, over up to three levels.
#include <cstdint>

#include "board/elements/blocks/Block.h"
#include "board/model/BoardIngredient.h"
#include "engine/GameObject.h"

namespace Quorvane {

class Cell;

class SpringJail : public Block {
public:
    using Block::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell, int32_t level) override;
    void ResetCurrentCellStatus() override;  // a jail fixes its cell
    bool CanBeBurstedByNearCell() override { return false; }
    void BurstBlock() override;
    GameObject* SpringJailBylevel() const { return levelPicture.Get(); }

protected:
    void LeaveCell(Cell& cell) override;
};

}  // namespace Quorvane
