#pragma once
// The records a level document is parsed into. Every position here is a board position (rows
// counted from the bottom); the document's rows have already been turned.
#include <array>
#include <cstdint>
#include <vector>

#include "board/model/BoardIngredient.h"
#include "board/model/Side.h"

namespace Quorvane {

// One conveyor tile at (curX, curY) and the position of the tile before it on its path.
struct ConveyorData {
    int32_t prevX = 0;
    int32_t prevY = 0;
    int32_t curX = 0;
    int32_t curY = 0;

    BoardPosition Prev() const { return {prevX, prevY}; }
    BoardPosition Cur() const { return {curX, curY}; }
    friend bool operator==(const ConveyorData&, const ConveyorData&) = default;
};

// One conveyor path, first tile first. A closed loop's first tile has the last tile as its prev;
// an open path's last tile hands its contents back to the first through a portal.
using ConveyorPath = std::vector<ConveyorData>;

// A rotating square: (x, y) is its top-left cell as seen on screen, size its side in cells.
struct RotationData {
    int32_t x = 0;
    int32_t y = 0;
    bool clockwise = true;
    int32_t size = 0;
    friend bool operator==(const RotationData&, const RotationData&) = default;
};

// A cell that shuttles `distance` cells towards `direction`, then back, turn after turn.
struct MovementData {
    int32_t x = 0;
    int32_t y = 0;
    Side direction = Side::Null;
    int32_t distance = 0;
    friend bool operator==(const MovementData&, const MovementData&) = default;
};

// A biscuit under grass: (x, y) is the top-left covered cell as seen on screen.
struct BiscuitData {
    int32_t x = 0;
    int32_t y = 0;
    bool isHorizontal = false;
    int32_t magnification = 0;
    friend bool operator==(const BiscuitData&, const BiscuitData&) = default;
};

// One goal of the level: what to collect and how many are still missing. The goal is complete
// at 0 or below (the count may go below 0 while collected items are still flying).
struct LevelGoal {
    BoardIngredient conditionType = BoardIngredient::None;
    int32_t conditionCount = 0;

    bool IsClear() const { return conditionCount <= 0; }
    void DecreaseCount() {
        if (conditionCount > INT32_MIN) --conditionCount;
    }
    friend bool operator==(const LevelGoal&, const LevelGoal&) = default;
};

// The draw weights of `drop_data`.
struct DropData {
    std::array<int32_t, kColorChipCount> dropChipProb{};  // red first
    int32_t maxCountToyMouseOnBoard = 0;
    int32_t dropToyMouseProb = 0;
    friend bool operator==(const DropData&, const DropData&) = default;
};

// The decorations of `system_data`, in document order.
struct SystemData {
    std::vector<ConveyorPath> conveyors;
    std::vector<RotationData> rotations;
    std::vector<MovementData> movements;
    friend bool operator==(const SystemData&, const SystemData&) = default;
};

}  // namespace Quorvane
