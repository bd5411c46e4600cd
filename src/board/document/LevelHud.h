#pragma once
// What the level definition shows while a level runs: the goal displays, the move counter and the
// power-up gauge. The HUD of the level scene implements this and hands itself to LevelProperty;
// without one (tests, bots, level tools) the level runs and shows nothing.
#include <cstdint>

#include "board/document/LevelRecords.h"

namespace Quorvane {

class LevelHud {
public:
    virtual ~LevelHud() = default;

    // One display per goal, made in the order the level lists its goals. `goal` is the level's own
    // record and stays at this address until DestroyClearConditions: a display may keep a pointer
    // to it and read the remaining count from there.
    virtual void MakeClearCondition(const LevelGoal& goal) = 0;
    // Tear every goal display down (the level is ending); the goals go right after.
    virtual void DestroyClearConditions() = 0;
    // The move counter shows `value`.
    virtual void SetMoveCount(int32_t value) = 0;
    // The gauge fills to value / maximum.
    virtual void SetPowerUpGauge(int32_t value, int32_t maxValue) = 0;
};

}  // namespace Quorvane
