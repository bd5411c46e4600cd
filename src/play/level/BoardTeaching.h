#pragma once
// What a level teaches on its own board, the first time a player meets it. Level one's first swap
// is guided: a hand slides from one chip of a real match onto its neighbour, the rest of the board
// is dimmed and the swap control takes that swap only (ControlManager::guidedSwap). A later
// mechanic's first level points at the cells where the mechanic stands (or, for a chip the player
// makes, where the first one appears) until the next move.
//
// All of it is look and an input filter: nothing here draws from the gameplay stream or touches a
// cell. The pictures are children of the board root, so they go with the board.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/BoardPosition.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Quorvane {

class BoardHandler;
class GameObject;

namespace BoardTeaching {

// The swap a guided move shows: the chip on `from` goes onto `to`.
struct GuidedSwap {
    BoardPosition from;
    BoardPosition to;
};

// The page whose first move is guided.
inline constexpr std::string_view guidedPage = "SwapBasics";

// The first plain match of three the move search finds on the board as dealt (no draw is made);
// none when the board has no such move.
std::optional<GuidedSwap> ChooseGuidedSwap(BoardHandler& board);

// The cells that hold the mechanic a page teaches, left column first, bottom first. Empty for a
// page the table does not know, and for one whose chip the player has not made yet.
std::vector<BoardPosition> CellsOfMechanic(std::string_view page, const BoardHandler& board);

// Names of the objects the routines show, for tests and screenshots.
inline constexpr const char* guideName = "TeachGuide";
inline constexpr const char* pointerName = "TeachPointer";

// The guided move's look: the dim around the two cells and the hand sliding between them, shown
// until the swap control no longer guides a swap (it was taken) or the board goes.
Routine ShowGuidedSwap(Handle<BoardHandler> board, GuidedSwap swap);

// Waits until the page's mechanic stands on the board, then rings its cells and points a hand at
// the first until `moves` (the moves left, read each frame) changes: the player's next move.
Routine PointAtMechanic(Handle<BoardHandler> board, std::string page, std::function<int32_t()> moves);

}  // namespace BoardTeaching
}  // namespace Quorvane
