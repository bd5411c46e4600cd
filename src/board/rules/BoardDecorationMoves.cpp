// The board's rotating squares and moving cells after a turn. Both movers take 0.5 s: the cells
// travel with everything on them, and only at the end do the cells change their keys, names and
// positions, so gravity and analyses meanwhile see the board as it was. Then the neighbour maps are
// rebuilt and every moved cell is analysed for a match it now makes.
#include <vector>

#include "board/BoardHandler.h"
#include "board/elements/Cell.h"
#include "board/elements/decorations/MovingCell.h"
#include "board/elements/decorations/RotatingCell.h"
#include "board/rules/MatchAnalyzer.h"

namespace Quorvane {
namespace {

constexpr float kMoveSeconds = 0.5f;

template <class Mover>
void AnalyseMovedCells(BoardHandler& handler, const std::vector<Handle<Mover>>& movers) {
    for (const Handle<Cell>& handle : handler.board.cells) {
        if (Cell* cell = handle.Get()) cell->Initialize();
    }
    for (const Handle<Mover>& mover : movers) {
        const Mover* decoration = mover.Get();
        Cell* cell = decoration ? decoration->curCell.Get() : nullptr;
        const MatchAnalyzer* analyzer = cell ? cell->matchAnalyzer.Get() : nullptr;
        if (analyzer) handler.MatchSolution(analyzer->AnalyzeMatchSolution(-1, -1));
    }
}

// Turns may follow each other faster than their decorations move. A rotation or movement that
// started from the old positions while the one before was under way would send the cells to
// places worked out from where they no longer are (and would lose the generators the first one
// had taken off), so each waits for the one before it to end.
bool HasEnded(RoutineHandle previous) {
    return !previous.IsRunning();
}

// The routines act on the decorations they started with (held by handle), so a board removed or
// rebuilt during the wait is left alone.
Routine RunRotations(Handle<BoardHandler> handler, std::vector<Handle<RotatingCell>> cells,
                     RoutineHandle previous) {
    if (!HasEnded(previous)) co_await Until([previous] { return HasEnded(previous); });
    for (const Handle<RotatingCell>& cell : cells) {
        if (RotatingCell* rotating = cell.Get()) rotating->Rotate(kMoveSeconds);
    }
    co_await Seconds(kMoveSeconds);
    BoardHandler* board = handler.Get();
    if (!board) co_return;
    for (const Handle<RotatingCell>& cell : cells) {
        if (RotatingCell* rotating = cell.Get()) rotating->SetNewPositionAfterRotating();
    }
    AnalyseMovedCells(*board, cells);
}

Routine RunMovements(Handle<BoardHandler> handler, std::vector<Handle<MovingCell>> cells,
                     RoutineHandle previous) {
    if (!HasEnded(previous)) co_await Until([previous] { return HasEnded(previous); });
    for (const Handle<MovingCell>& cell : cells) {
        if (MovingCell* moving = cell.Get()) moving->Move(kMoveSeconds);
    }
    co_await Seconds(kMoveSeconds);
    BoardHandler* board = handler.Get();
    if (!board) co_return;
    // In list order: a cell that moves onto the position another leaves must come after it.
    for (const Handle<MovingCell>& cell : cells) {
        if (MovingCell* moving = cell.Get()) moving->SetNewPositionAfterMoving();
    }
    AnalyseMovedCells(*board, cells);
}

}  // namespace

RoutineHandle BoardHandler::RotateCells() {
    if (board.rotatingCells.empty()) return {};
    rotating_ = StartRoutine(RunRotations(this, board.rotatingCells, rotating_));
    return rotating_;
}

RoutineHandle BoardHandler::MoveCells() {
    if (board.movingCells.empty()) return {};
    moving_ = StartRoutine(RunMovements(this, board.movingCells, moving_));
    return moving_;
}

}  // namespace Quorvane
