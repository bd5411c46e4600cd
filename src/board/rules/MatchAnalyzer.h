#pragma once
// The match detector of one cell. Whenever the cell's chip comes to rest or is moved, the mover asks
// it for the match the chip belongs to. Partners are matchable colour chips of exactly the analysed
// chip's type; falling, popping and toy-mouse chips never count, so cascades are found cell by cell
// as chips land. Nothing is cached between analyses and nothing is allocated.
#include <cstdint>
#include <optional>

#include "board/model/Solution.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Quorvane {

class Cell;

class MatchAnalyzer : public Component {
public:
    Handle<Cell> cell;
    // How many analyses this cell has run (traces and tests follow cascades with it).
    mutable uint32_t analysisCount = 0;

    // The match through this cell's chip: a square, a line (or L, T, cross), a special chip that can
    // be fired from here, or nothing. The origin is handed through to the solution.
    std::optional<Solution> AnalyzeMatchSolution(int32_t originX_, int32_t originY_) const;

    // `s` may partner this cell's chip: false when it exists and is not matchable or holds a chip
    // that is not a colour chip; otherwise DoesChipHaveSameColor.
    bool CanICountForSameColor(const Cell* s) const;
    bool CanICountForSameColor(int32_t x, int32_t y) const;
    // `s` exists, has a chip, and its type equals this cell's chip's type.
    bool DoesChipHaveSameColor(const Cell* s) const;

protected:
    void Awake() override;

private:
    Cell* Lookup(int32_t x, int32_t y) const;
};

}  // namespace Quorvane
