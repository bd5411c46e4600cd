#pragma once
// The move search behind FindSolutions and the shuffle (cells read as CellReading.h says).
//
// A trial swap on the live board costs two chip exchanges and two match analyses that walk cells
// through handles; FindSolutions makes about 324 of them, the shuffle up to 1001 searches in one
// frame. MoveSearch therefore reads once what the match analysis looks at (per cell: whether it
// exists and may take part in a swap, and the match role of its chip) into a small padded grid and
// runs the same three passes and the same analysis there. The results are the same as the live
// trials', entry for entry; Read refuses boards it cannot stand in for (a cell whose position,
// slot or neighbour fields disagree with the cell map), and the callers then use the live trials.
//
// The shuffle rearranges chips in the grid too and only puts the final arrangement on the board.
#include <array>
#include <cstdint>
#include <vector>

#include "board/Board.h"
#include "board/model/Solution.h"

namespace Quorvane {

class BoardHandler;

namespace HintSearch {

// The three passes with live trial swaps (FindTheSolution on each pair), for boards MoveSearch
// refuses.
void FindSolutionsLive(BoardHandler& boardHandler, std::vector<Solution>& solutions_);

// The two ways the quick check may answer, kept side by side so that each can be timed and both
// must agree with the full search: cell by cell, reading a cell's column when a trial first looks
// at it and stopping at the first move; and on colour planes (what HasAnyMove asks), reading the
// board a column at a time and trying every colour swap among the columns read at once, with the
// cell-by-cell check behind it for the boards it leaves.
bool HasAnyMoveByCells(BoardHandler& boardHandler);
bool HasAnyMoveByPlanes(BoardHandler& boardHandler);

class MoveSearch {
public:
    // Copies the board. False (and the grid unusable) when the copy could differ from the live
    // analysis.
    bool Read(const BoardHandler& boardHandler);

    // The three passes over the copy, appended to `solutions_` in the live order.
    void FindSolutions(std::vector<Solution>& solutions_);
    // Whether the three passes would find anything; stops at the first find.
    bool HasAnyMove();

    // Exchanges the chips of two cells of the copy (board keys, x * height + y). Meant for cells
    // that hold only a colour chip.
    void SwapChips(int32_t keyA, int32_t keyB);

private:
    static constexpr int32_t stride = Board::height + 2;               // one guard row below and above
    static constexpr int32_t cellCount = (Board::width + 2) * stride;  // and a guard column each side

    static constexpr int32_t Padded(int32_t x, int32_t y) { return (x + 1) * stride + (y + 1); }
    static constexpr int32_t PaddedOfKey(int32_t key) {
        return Padded(key / Board::height, key % Board::height);
    }

    // The trials swap two cells of the copy and put them back; nothing else changes it.
    template <class Sink>
    bool RunPasses(Sink& sink);
    template <class Sink>
    bool TryPair(int32_t a, int32_t b, int32_t ax, int32_t ay, int32_t bx, int32_t by, Sink& sink);
    bool Analyze(int32_t p, int32_t x, int32_t y, int32_t originX, int32_t originY, Solution& out) const;

    // Per padded cell. `role` is the chip as the analysis sees it (see MoveSearch.cpp); it, `type`
    // and `onlyColor` travel with the chip in a swap, the rest belongs to the cell.
    std::array<uint8_t, cellCount> role{};
    std::array<uint8_t, cellCount> type{};          // the chip's BoardIngredient, None for none
    std::array<uint8_t, cellCount> onlyColor{};     // holds only a colour chip
    std::array<uint8_t, cellCount> tryable{};       // exists, no obstacle, no cover
    std::array<uint8_t, cellCount> anyNeighbour{};  // one of the eight neighbours exists
};

}  // namespace HintSearch
}  // namespace Quorvane
