#pragma once
// Obstacles with levels. A box fills the cell (base slot) and cracks from direct hits and from
// matches next to it; grass lies on the floor (carpet slot) and wears only from hits on its own
// cell; a spring jail locks the chip under it (layered slot) and breaks only from hits on its cell.
// Each level shows a pooled picture; the last level lost removes the obstacle and counts its goal.
#include <cstdint>

#include "board/assets/IngameEffectType.h"
#include "board/elements/Element.h"

namespace Quorvane {

class Block : public Element {
public:
    // Slot 4: whether a match next door may crack it.
    virtual bool CanBeBurstedByNearCell() = 0;
    // Slot 5: lose one level.
    virtual void BurstBlock() = 0;

    int32_t curLevel = 0;

    // What tells the three obstacles apart.
    struct Kind {
        IngameEffectType firstLevelPicture;  // the picture of level 1; level n is n - 1 further on
        int32_t maxLevel;
        int orderInLayer;
        IngameEffectType burstEffect;
    };

protected:
    // Occupies the cell's slot, stores the level and shows its picture.
    void Place(BoardIngredient type_, Cell* cell, int32_t level, const Kind& kind);
    // The common part of BurstBlock: lose a level, play `sound`, show the burst effect and the new
    // level's picture, or leave the cell when no level is left. False when there was no level.
    bool LoseLevel(const Kind& kind, const char* sound);
    void ShowLevelPicture(const Kind& kind);
    // Empties this obstacle's slot of the cell.
    virtual void LeaveCell(Cell& cell) = 0;

    // The picture of the current level (pooled).
    Handle<GameObject> levelPicture;
};

}  // namespace Quorvane
