#pragma once
// Hints and shuffles: the moves the player could make, the outline of one of them after five still
// seconds, and the rearrangement of the colour chips when no move is left.
//
// IngameManager owns these as its operations FindSolutions, FindTheSolution, ShowHint and Shuffle
// and delegates to the functions here: it starts the two routines on itself (keeping the hint loop's
// handle in routineHintLoop) and hands in what they need of the level. Both routines hold the board
// by handle, remember the board root they began on and end quietly once it is gone or replaced, so
// a teardown in the middle of a shuffle touches nothing.
#include <functional>
#include <vector>

#include "board/model/Solution.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Quorvane {

class BoardHandler;
class Cell;
class GameObject;

// --- finding moves
// Every move on the board that the player can make, in three passes: each cell against itself
// (matches already standing, and special chips the player can fire on their own: a firework, a
// toy ball with a neighbour, a rainbow yarn beside a lone colour chip; each reported twice), every
// horizontal swap, every vertical swap. A trial whose swap the swap control would send back
// whichever chip is dragged (ControlManager, Board::TakesSwap) is no move, however its analyses
// read: a promise the game does not keep would leave the player without a move and without a
// shuffle. Duplicates are kept. The board is the same afterwards; nothing is allocated but the
// list (the second form reuses the caller's list, clearing it first).
std::vector<Solution> FindSolutions(BoardHandler& boardHandler);
void FindSolutions(BoardHandler& boardHandler, std::vector<Solution>& solutions_);

// Whether FindSolutions would find anything, for callers that want only the yes or no (the shuffle's
// check): reads the board a column at a time into colour planes and stops at the first colour move;
// a board where only a special chip could move is asked of the cell-by-cell check. The board is the
// same afterwards; nothing is allocated (but for a board the searches cannot stand in for, which is
// asked of the live trials through a kept list that grows once).
bool HasAnyMove(BoardHandler& boardHandler);

// Tries one swap on the live board: skipped when either cell is missing, holds an obstacle in its
// base slot or anything in its layered slot (a jailed toy ball against itself excepted: a drag
// still rolls it); otherwise the two chips trade places, each cell is analysed with the other as
// the origin of its new chip, what is found is appended (A's, then B's) when the swap is a move
// (see above), and the chips are put back. No frame passes, nothing moves on screen, no sound
// plays, nothing is allocated beyond the appended solutions.
void FindTheSolution(Cell* cellA_, Cell* cellB_, std::vector<Solution>& solutions_);

// --- routines
// The hint loop: after every five seconds of a still board, while `isRunning_` says the level accepts
// input, outlines the cells of one move picked at random for two seconds. Never ends by itself;
// stop it through its handle (or it ends when the board goes).
Routine ShowHintRoutine(Handle<BoardHandler> boardHandler, std::function<bool()> isRunning_);

// The shuffle check: ends at once when a move exists. Otherwise shows the shuffle toast under
// `toastParent` (the HUD's object), rearranges the colour chips until a move exists (at most 1001
// rearrangements, all within this frame), slides the chips into their new cells, resolves the
// matches the rearrangement made, waits for a still board and checks again in a new run owned by
// the board handler. When no rearrangement gives a move (or there is nothing to rearrange), the
// chips are put on their cells quietly, without the sound and the slide, and `onNoMoveLeft` is
// called at once: the board can never have a move again.
Routine ShuffleRoutine(Handle<BoardHandler> boardHandler, Handle<GameObject> toastParent,
                       std::function<void()> onNoMoveLeft = {});

}  // namespace Quorvane
