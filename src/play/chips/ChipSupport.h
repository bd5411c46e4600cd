#pragma once
// What the special chips share: taking their place on a cell, the effects they show on a cell,
// the looping roll sound, and the points they report for the power-up gauge.
#include <cstdint>
#include <functional>
#include <string>

#include "board/assets/IngameEffectType.h"
#include "board/model/BoardIngredient.h"

namespace Quorvane {

class Cell;
class Chip;
class GameObject;

namespace ChipSupport {

// A special chip draws at the chips' order and takes the cell's base slot.
void PlaceOnCell(Chip& chip, Cell* cell);

// A pooled effect made a child of the cell at its origin with unit scale; null when the pool
// cannot give one (the pool has logged why).
GameObject* SpawnOnCell(IngameEffectType type, Cell& cell);

// A named effect repeated until stopped (the toy ball's roll). Silent while board sounds are off.
void PlayLoop(const std::string& name);
// Nothing when no sound manager exists (a level torn down with the program).
void StopLoop(const std::string& name);

}  // namespace ChipSupport

// Fireworks and toy balls report points for the power-up gauge when they finish. The level's
// manager may listen; nothing in the level flow fills the gauge, so unset they go nowhere.
class PowerUpReport {
public:
    static inline std::function<void(int32_t)> listener;
    static void SetPowerUpGaugeValue(int32_t points) {
        if (listener) listener(points);
    }
};

}  // namespace Quorvane
