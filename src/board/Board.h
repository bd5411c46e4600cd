#pragma once
// One level's board: the fixed grid constants, the map of cells and the decorations that move the
// board between turns. The cell map is a flat array indexed by x * height + y (the key the level
// document and the decorations use), so walking it costs no lookups and no allocations.
#include <array>
#include <cstdint>
#include <vector>

#include "board/elements/Cell.h"
#include "board/model/BoardPosition.h"
#include "board/model/BoardIngredient.h"
#include "board/model/BombPair.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Quorvane {

class Conveyor;
class RotatingCell;
class MovingCell;

class Board {
public:
    static constexpr int32_t width = BoardSize::width;    // most columns a level may have
    static constexpr int32_t height = BoardSize::height;  // rows, always
    static constexpr int32_t maxCells = width * height;
    static constexpr float cellSize = 56.0f;  // distance between cell centres, scene units
    static constexpr int orderInLayerTile = -90;
    static constexpr int orderInLayerCarpet = -80;
    static constexpr int orderInLayerBasis = -70;
    static constexpr int orderInLayerLayered = -60;
    static constexpr const char* sortingLayerEffect = "Effect";
    static constexpr int32_t maxColorOfChip = kColorChipCount;

    // --- the cell map (key = x * height + y; an empty handle is a hole)
    std::array<Handle<Cell>, maxCells> cells{};
    // The first tile of each conveyor path, the rotating and the moving cells, in creation order.
    std::vector<Handle<Conveyor>> startingConveyors;
    std::vector<Handle<RotatingCell>> rotatingCells;
    std::vector<Handle<MovingCell>> movingCells;

    // --- the pairing table (BoardPairing.cpp): the ordered pairs of chip types a swap accepts
    // without a match of three. Rebuilt at every level start; only membership is ever asked.
    static inline std::vector<BombPair> pairingRule;
    static void SetPairingRule();
    static bool ContainsPair(BoardIngredient a_, BoardIngredient b_);
    // Whether the swap control keeps a swap of the chip `moved` (the one dragged) onto `other`
    // whose two analyses count `count` together: a match of three or more, or a listed pair that
    // counts at all (a special chip alone counts 1). The move search asks the same, so it never
    // promises a swap the player cannot make.
    static bool TakesSwap(BoardIngredient moved, BoardIngredient other, int32_t count) {
        return count != 0 && (count > 2 || ContainsPair(moved, other));
    }

    static constexpr int32_t KeyOf(int32_t x, int32_t y) { return x * height + y; }
    static constexpr bool IsInside(int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < width && y < height;
    }

    // The cell stored under a position, or null (outside the grid, a hole, or a cell already gone).
    Cell* CellAt(int32_t x, int32_t y) const {
        return IsInside(x, y) ? cells[static_cast<size_t>(KeyOf(x, y))].Get() : nullptr;
    }
    // The cell stored under a key, or null.
    Cell* CellAtKey(int32_t key) const {
        return key >= 0 && key < maxCells ? cells[static_cast<size_t>(key)].Get() : nullptr;
    }

    void RemoveAllDatas();

    // Local position of a cell inside the board: rows (and a 9-column board) centred on the origin.
    static constexpr Vec3 GetPositionByBoardPos(int32_t x, int32_t y) {
        constexpr float c = (height - 1) / 2;
        return {cellSize * (static_cast<float>(x) - c), cellSize * (static_cast<float>(y) - c), 0.0f};
    }
    // How far right of its parent the board root sits so that a board of `columns` columns is
    // centred on the parent, whatever its width (a 7-column board one cell, a 9-column one none).
    static constexpr float CentringShiftX(int32_t columns) {
        constexpr float c = (height - 1) / 2;
        return cellSize * (c - static_cast<float>(columns - 1) / 2.0f);
    }
    static constexpr Vec3 GetPositionByBoardPos(BoardPosition pos) {
        return GetPositionByBoardPos(pos.x, pos.y);
    }
};

}  // namespace Quorvane
