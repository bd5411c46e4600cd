#include "board/document/LevelDocumentChecks.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "board/document/LevelPositions.h"
#include "board/model/DropDirection.h"

namespace Quorvane {
namespace {

using LevelPositions::Describe;
using LevelPositions::ToDocument;

void Report(DocumentProblems& problems, const char* field, const char* kind, size_t index,
            BoardPosition boardPos, std::string message) {
    const BoardPosition doc = ToDocument(boardPos);
    problems.Report({field, kind, static_cast<int32_t>(index), doc.x, doc.y, std::move(message)});
}

// A position computed from document numbers, in 64 bits so that absurd distances cannot overflow.
struct WidePosition {
    int64_t x = 0;
    int64_t y = 0;
    bool IsInside() const { return x >= 0 && y >= 0 && x < BoardSize::width && y < BoardSize::height; }
    BoardPosition Narrow() const { return {static_cast<int32_t>(x), static_cast<int32_t>(y)}; }
};

// Marks which decoration owns each position of the grid.
template <class T>
using Grid = std::array<std::array<T, BoardSize::height>, BoardSize::width>;

void CheckWeights(const ParsedLevelDocument& doc, DocumentProblems& problems) {
    const auto& weights = doc.drop.dropChipProb;
    const bool noColor = std::all_of(weights.begin(), weights.end(), [](int32_t w) { return w <= 0; });
    if (noColor && doc.board.DrawsColors()) {
        problems.Report(
            {"drop_data", "", -1, -1, -1,
             "all six colour weights are 0, but the board draws colours (a random \"BA\" chip or a "
             "generator), so it could never be filled"});
        return;
    }
    // A generator that can drop one colour only refills every gap with chips that match again: the
    // cascade would never end.
    const auto colours = std::count_if(weights.begin(), weights.end(), [](int32_t w) { return w > 0; });
    const bool generates = std::any_of(doc.board.cells.begin(), doc.board.cells.end(),
                                       [](const BoardCellData& cell) { return cell.generator != GeneratorKind::None; });
    if (colours == 1 && generates) {
        problems.Report({"drop_data", "", -1, -1, -1,
                         "only one colour weight is above 0, but the board has a generator: every chip it drops "
                         "would match the last ones again and the board would never come to rest"});
    }
}

void CheckConveyors(const ParsedLevelDocument& doc, DocumentProblems& problems) {
    Grid<int32_t> owner;
    for (auto& column : owner) column.fill(-1);
    const auto& paths = doc.system.conveyors;
    for (size_t k = 0; k < paths.size(); ++k) {
        for (size_t j = 0; j < paths[k].size(); ++j) {
            const BoardPosition tile = paths[k][j].Cur();
            if (!doc.board.HasCell(tile)) {
                Report(
                    problems, "system_data", "conveyor path", k, paths[k].front().Cur(),
                    "tile " + std::to_string(j) + " at " + Describe(tile) + " is not on a cell of the board");
                break;
            }
            int32_t& mark = owner[tile.x][tile.y];
            if (mark >= 0) {
                Report(problems, "system_data", "conveyor path", k, paths[k].front().Cur(),
                       "the tile at " + Describe(tile) + " is also on conveyor path " + std::to_string(mark));
                break;
            }
            mark = static_cast<int32_t>(k);
        }
    }
}

// Returns which rotating square owns each position (-1: none).
Grid<int32_t> CheckRotations(const ParsedLevelDocument& doc, DocumentProblems& problems) {
    Grid<int32_t> owner;
    for (auto& column : owner) column.fill(-1);
    const auto& squares = doc.system.rotations;
    for (size_t k = 0; k < squares.size(); ++k) {
        const RotationData& square = squares[k];
        const BoardPosition corner{square.x, square.y};
        // A square that does not fit marks nothing, so the squares after it are judged on their own.
        Grid<int32_t> marked = owner;
        bool fits = true;
        for (int64_t i = 0; i < square.size && fits; ++i) {
            for (int64_t d = 0; d < square.size && fits; ++d) {
                const WidePosition cell{int64_t{square.x} + i, int64_t{square.y} - d};
                if (!cell.IsInside() || !doc.board.HasCell(cell.Narrow())) {
                    Report(problems, "system_data", "rotating square", k, corner,
                           "the square of size " + std::to_string(square.size) + " needs a cell at column " +
                               std::to_string(cell.x) + ", row " +
                               std::to_string(BoardSize::height - 1 - cell.y) +
                               ", and the board has none there");
                    fits = false;
                    break;
                }
                int32_t& mark = marked[cell.x][cell.y];
                if (mark >= 0) {
                    Report(problems, "system_data", "rotating square", k, corner,
                           "overlaps rotating square " + std::to_string(mark) + " at " +
                               Describe(cell.Narrow()));
                    fits = false;
                    break;
                }
                mark = static_cast<int32_t>(k);
            }
        }
        if (fits) owner = marked;
    }
    return owner;
}

void CheckMovements(const ParsedLevelDocument& doc, const Grid<int32_t>& rotating,
                    DocumentProblems& problems) {
    const auto& movers = doc.system.movements;
    constexpr const char* kField = "system_data";
    constexpr const char* kKind = "moving cell";

    // Each moving cell is judged on its own first; one that cannot move at all takes no place, so
    // the cells after it are not blamed for it.
    const size_t errorsBefore = problems.ErrorCount();
    Grid<int32_t> moverAt;
    for (auto& column : moverAt) column.fill(-1);
    std::vector<BoardPosition> from(movers.size());
    std::vector<BoardPosition> to(movers.size());
    for (size_t i = 0; i < movers.size(); ++i) {
        const MovementData& m = movers[i];
        const BoardPosition pos{m.x, m.y};
        if (!doc.board.HasCell(pos)) {
            Report(problems, kField, kKind, i, pos, "the board has no cell here to move");
            continue;
        }
        if (moverAt[pos.x][pos.y] >= 0) {
            Report(problems, kField, kKind, i, pos,
                   "the cell is already moving cell " + std::to_string(moverAt[pos.x][pos.y]));
            continue;
        }
        if (rotating[pos.x][pos.y] >= 0) {
            Report(problems, kField, kKind, i, pos,
                   "the cell is also in rotating square " + std::to_string(rotating[pos.x][pos.y]) +
                       "; a cell may rotate or move, not both");
            continue;
        }
        const BoardPosition step = SideOffset(m.direction);
        const WidePosition target{int64_t{m.x} + int64_t{m.distance} * step.x,
                                  int64_t{m.y} + int64_t{m.distance} * step.y};
        if (!target.IsInside()) {
            Report(problems, kField, kKind, i, pos,
                   "moving " + std::to_string(m.distance) + " towards " + std::string(ToString(m.direction)) +
                       " leaves the 12 x 9 board");
            continue;
        }
        moverAt[pos.x][pos.y] = static_cast<int32_t>(i);
        from[i] = pos;
        to[i] = target.Narrow();
    }
    // How the cells move together is only worth telling once each of them can move.
    if (problems.ErrorCount() != errorsBefore) return;

    // The first move goes from -> to, the next one back, and so on; the way back is only looked at
    // once the way out is sound. Each cell is blamed once per move. Errors are placed at the cell's
    // position in the document.
    for (int phase = 0; phase < 2 && problems.ErrorCount() == errorsBefore; ++phase) {
        const auto& leave = phase == 0 ? from : to;
        const auto& arrive = phase == 0 ? to : from;
        const std::string which = phase == 0 ? "" : " on its way back";
        const std::string advice = phase == 0
                                       ? "; list the leaving cell first"
                                       : "; on the way back the two swap roles, so no order is safe: keep "
                                         "moving cells off each other's positions";
        std::vector<bool> blamed(movers.size(), false);
        auto blame = [&](size_t k, std::string message) {
            if (blamed[k]) return;
            blamed[k] = true;
            Report(problems, kField, kKind, k, from[k], std::move(message));
        };
        for (size_t i = 0; i < movers.size(); ++i) {
            const BoardPosition target = arrive[i];
            if (phase == 0 && target != leave[i] && doc.board.HasCell(target) &&
                moverAt[target.x][target.y] < 0) {
                blame(i, "moves onto the cell at " + Describe(target) + ", which does not move");
                continue;
            }
            for (size_t j = 0; j < movers.size(); ++j) {
                if (j == i) continue;
                if (j < i && arrive[j] == target) {
                    blame(i, "moves" + which + " onto " + Describe(target) + " together with moving cell " +
                                 std::to_string(j));
                    break;
                }
                // Cells move to their new places in list order: the later cell's departure would drop
                // the earlier cell that has just been put there.
                if (j > i && leave[j] == target) {
                    blame(j, "leaves " + Describe(target) + which + " in the same move in which moving cell " +
                                 std::to_string(i) + ", listed before it, moves onto it" + advice);
                    break;
                }
            }
        }
    }
}

void CheckBiscuits(const ParsedLevelDocument& doc, DocumentProblems& problems) {
    for (size_t i = 0; i < doc.biscuits.size(); ++i) {
        const BoardPosition pos{doc.biscuits[i].x, doc.biscuits[i].y};
        if (!doc.board.HasCell(pos)) {
            Report(problems, "mission_data", "biscuit", i, pos,
                   "the board has no cell here to put the biscuit on");
        }
    }
}

// The cells of the board in one arrangement the rotating squares and moving cells can bring about:
// which cell stands at each position (its index in doc.board.cells, -1 for none). Drop directions
// travel with their cells.
using Arrangement = Grid<int32_t>;

Arrangement ArrangementAfter(const ParsedLevelDocument& doc, int32_t quarterTurns, bool moved) {
    Arrangement at;
    for (auto& column : at) column.fill(-1);
    for (size_t i = 0; i < doc.board.cells.size(); ++i) {
        const BoardPosition pos = doc.board.cells[i].pos;
        at[pos.x][pos.y] = static_cast<int32_t>(i);
    }
    // Every square turns a quarter at a time about its centre, as the rotating cells do.
    for (const RotationData& square : doc.system.rotations) {
        for (int32_t turn = 0; turn < quarterTurns; ++turn) {
            Arrangement next = at;
            const int32_t n = square.size - 1;
            for (int32_t i = 0; i <= n; ++i) {
                for (int32_t d = 0; d <= n; ++d) {
                    // From (x + i, y - d); twice the centre's offsets keep the arithmetic whole.
                    const int32_t dx2 = 2 * i - n;
                    const int32_t dy2 = n - 2 * d;
                    const int32_t tx2 = square.clockwise ? dy2 : -dy2;
                    const int32_t ty2 = square.clockwise ? -dx2 : dx2;
                    const int32_t tx = square.x + (tx2 + n) / 2;
                    const int32_t ty = square.y - (n - ty2) / 2;
                    next[tx][ty] = at[square.x + i][square.y - d];
                }
            }
            at = next;
        }
    }
    if (moved) {
        Arrangement next = at;
        for (const MovementData& m : doc.system.movements) next[m.x][m.y] = -1;
        for (const MovementData& m : doc.system.movements) {
            const BoardPosition to = BoardPosition{m.x, m.y} + m.distance * SideOffset(m.direction);
            next[to.x][to.y] = at[m.x][m.y];
        }
        at = next;
    }
    return at;
}

// The cell a chip at `pos` falls into straight, in an arrangement: the neighbour below it as its
// drop direction sees "below", when a cell stands there (a hole stops the fall).
int32_t CellBelow(const ParsedLevelDocument& doc, const Arrangement& at, BoardPosition pos) {
    const int32_t self = at[pos.x][pos.y];
    if (self < 0) return -1;
    const Side below = NeighbourSidesOf(doc.board.cells[static_cast<size_t>(self)].dropDirection).below;
    const BoardPosition next = pos + SideOffset(below);
    if (below == Side::Null || !IsInsideBoard(next)) return -1;
    return at[next.x][next.y];
}

// Cells whose drop directions lead into each other keep a chip falling round them for ever once one
// of them is empty, so the board never comes to rest. Every arrangement the rotating squares (four
// quarter turns) and moving cells (out and back) can bring about is checked.
void CheckDropCycles(const ParsedLevelDocument& doc, DocumentProblems& problems) {
    const int32_t turns = doc.system.rotations.empty() ? 1 : 4;
    const int32_t moves = doc.system.movements.empty() ? 1 : 2;
    for (int32_t turn = 0; turn < turns; ++turn) {
        for (int32_t move = 0; move < moves; ++move) {
            const Arrangement at = ArrangementAfter(doc, turn, move == 1);
            Grid<int8_t> state{};  // 0 unvisited, 1 on the current walk, 2 done
            for (int32_t x = 0; x < BoardSize::width; ++x) {
                for (int32_t y = 0; y < BoardSize::height; ++y) {
                    if (at[x][y] < 0 || state[x][y] != 0) continue;
                    // Each cell falls into at most one cell, so a walk either ends or closes a loop.
                    std::vector<BoardPosition> walk;
                    BoardPosition pos{x, y};
                    while (at[pos.x][pos.y] >= 0 && state[pos.x][pos.y] == 0) {
                        state[pos.x][pos.y] = 1;
                        walk.push_back(pos);
                        const Side below =
                            NeighbourSidesOf(doc.board.cells[static_cast<size_t>(at[pos.x][pos.y])].dropDirection)
                                .below;
                        const BoardPosition next = pos + SideOffset(below);
                        if (below == Side::Null || !IsInsideBoard(next) || at[next.x][next.y] < 0) break;
                        pos = next;
                    }
                    const bool closed = state[pos.x][pos.y] == 1 && CellBelow(doc, at, walk.back()) >= 0;
                    if (closed) {
                        const auto start = std::find(walk.begin(), walk.end(), pos);
                        std::string loop;
                        for (auto it = start; it != walk.end(); ++it) {
                            const BoardCellData& cell = doc.board.cells[static_cast<size_t>(at[it->x][it->y])];
                            const BoardPosition home = ToDocument(cell.pos);
                            loop += "column " + std::to_string(home.x) + ", row " + std::to_string(home.y) + " -> ";
                        }
                        const BoardCellData& first = doc.board.cells[static_cast<size_t>(at[pos.x][pos.y])];
                        const BoardPosition home = ToDocument(first.pos);
                        loop += "column " + std::to_string(home.x) + ", row " + std::to_string(home.y);
                        std::string when;
                        if (turn > 0 || move > 0) {
                            when = " once the decorations have moved " +
                                   std::to_string(std::max(turn, move)) + " time" +
                                   (std::max(turn, move) > 1 ? "s" : "") +
                                   " (cells named where the document puts them)";
                        }
                        problems.Report({"board_data", "token", first.tokenIndex, home.x, home.y,
                                         "cells drop into each other" + when + ": " + loop +
                                             "; a chip would fall round them for ever"});
                        return;
                    }
                    for (const BoardPosition done : walk) state[done.x][done.y] = 2;
                }
            }
        }
    }
}

bool HoldsItShut(const BoardCellData& cell) {
    for (const BoardElementData& element : cell.elements) {
        if (element.type == BoardIngredient::Box || element.type == BoardIngredient::SpringJail) return true;
    }
    return false;
}

// Per cell (index in doc.board.cells): whether a box or spring jail may stand in it at some time. A
// conveyor carries the boxes and jails of its tiles along its path, so every tile of a path that
// carries one may hold one; a cell that may be held shut is never counted on to be fed or
// shadowed, which keeps the loops through it in view.
std::vector<bool> MayBeHeldShut(const ParsedLevelDocument& doc) {
    std::vector<bool> shut(doc.board.cells.size());
    for (size_t i = 0; i < doc.board.cells.size(); ++i) shut[i] = HoldsItShut(doc.board.cells[i]);
    const auto indexAt = [&doc](BoardPosition pos) -> std::optional<size_t> {
        const BoardCellData* cell = doc.board.FindCell(pos);
        if (!cell) return std::nullopt;
        return static_cast<size_t>(cell - doc.board.cells.data());
    };
    for (const ConveyorPath& path : doc.system.conveyors) {
        bool carries = false;
        for (const ConveyorData& tile : path)
            if (const auto i = indexAt(tile.Cur())) carries = carries || shut[*i];
        if (!carries) continue;
        for (const ConveyorData& tile : path)
            if (const auto i = indexAt(tile.Cur())) shut[*i] = true;
    }
    return shut;
}

// Whether a generator feeds the cell from above: walking up the cells that drop into each other
// meets one before a box or spring jail holds the way shut (either fixes its cell, and
// nothing falls through it while it stands). Chips then keep coming down onto the cell, which keeps
// sliding chips off it.
bool FedFromAbove(const ParsedLevelDocument& doc, const std::vector<bool>& shut, const Arrangement& at,
                  BoardPosition pos) {
    for (int32_t steps = 0; steps <= BoardSize::maxCells && IsInsideBoard(pos) && at[pos.x][pos.y] >= 0; ++steps) {
        const auto index = static_cast<size_t>(at[pos.x][pos.y]);
        const BoardCellData& cell = doc.board.cells[index];
        if (shut[index]) return false;
        if (cell.generator != GeneratorKind::None) return true;
        const Side above = NeighbourSidesOf(cell.dropDirection).above;
        if (above == Side::Null) return false;
        // Only a neighbour whose chips fall into this cell feeds it.
        const BoardPosition from = pos + SideOffset(above);
        if (!IsInsideBoard(from) || at[from.x][from.y] < 0) return false;
        const Side fromBelow =
            NeighbourSidesOf(doc.board.cells[static_cast<size_t>(at[from.x][from.y])].dropDirection).below;
        if (fromBelow == Side::Null || from + SideOffset(fromBelow) != pos) return false;
        pos = from;
    }
    return false;
}

// Whether a chip may slide sideways onto the cell: the game lets it only while nothing stands in
// the cells above it (against its drop direction, up to a fixed cell or a hole). A generator there,
// or a cell a generator keeps full, keeps it shadowed for good.
bool ShadowedForGood(const ParsedLevelDocument& doc, const std::vector<bool>& shut, const Arrangement& at,
                     BoardPosition pos) {
    for (int32_t steps = 0; steps <= BoardSize::maxCells && IsInsideBoard(pos) && at[pos.x][pos.y] >= 0; ++steps) {
        const auto index = static_cast<size_t>(at[pos.x][pos.y]);
        const BoardCellData& cell = doc.board.cells[index];
        if (steps > 0 && shut[index]) return false;
        if (cell.generator != GeneratorKind::None || (steps > 0 && FedFromAbove(doc, shut, at, pos))) return true;
        const Side above = NeighbourSidesOf(cell.dropDirection).above;
        if (above == Side::Null) return false;
        pos = pos + SideOffset(above);
    }
    return false;
}

// Where a chip at `pos` can go next: straight down its drop direction, or sideways down onto a
// diagonal cell that is not shadowed for good. Cells a generator feeds from above are left out:
// chips keep coming down onto them and fill them, which closes any round through them.
std::vector<BoardPosition> NextCells(const ParsedLevelDocument& doc, const std::vector<bool>& shut,
                                     const Arrangement& at, BoardPosition pos) {
    std::vector<BoardPosition> next;
    const int32_t self = at[pos.x][pos.y];
    if (self < 0) return next;
    const DropNeighbourSides sides = NeighbourSidesOf(doc.board.cells[static_cast<size_t>(self)].dropDirection);
    for (const Side side : {sides.below, sides.belowLeft, sides.belowRight}) {
        if (side == Side::Null) continue;
        const BoardPosition target = pos + SideOffset(side);
        if (!IsInsideBoard(target) || at[target.x][target.y] < 0 || FedFromAbove(doc, shut, at, target)) continue;
        if (side != sides.below && ShadowedForGood(doc, shut, at, target)) continue;
        next.push_back(target);
    }
    return next;
}

// Straight falls and sideways slides that lead back where they started: a chip slides off a cell
// whose fall is blocked onto one that leads it back, and the board never comes to rest. Checked in
// every arrangement, as the straight loops are.
void CheckSlideCycles(const ParsedLevelDocument& doc, DocumentProblems& problems) {
    const std::vector<bool> shut = MayBeHeldShut(doc);
    const int32_t turns = doc.system.rotations.empty() ? 1 : 4;
    const int32_t moves = doc.system.movements.empty() ? 1 : 2;
    for (int32_t turn = 0; turn < turns; ++turn) {
        for (int32_t move = 0; move < moves; ++move) {
            const Arrangement at = ArrangementAfter(doc, turn, move == 1);
            Grid<int8_t> state{};  // 0 unvisited, 1 on the current path, 2 done
            std::vector<BoardPosition> path;
            std::vector<BoardPosition> loop;
            std::function<bool(BoardPosition)> visit = [&](BoardPosition pos) {
                state[pos.x][pos.y] = 1;
                path.push_back(pos);
                for (const BoardPosition next : NextCells(doc, shut, at, pos)) {
                    if (state[next.x][next.y] == 1) {
                        loop.assign(std::find(path.begin(), path.end(), next), path.end());
                        loop.push_back(next);
                        return true;
                    }
                    if (state[next.x][next.y] == 0 && visit(next)) return true;
                }
                state[pos.x][pos.y] = 2;
                path.pop_back();
                return false;
            };
            for (int32_t x = 0; x < BoardSize::width && loop.empty(); ++x) {
                for (int32_t y = 0; y < BoardSize::height && loop.empty(); ++y) {
                    if (at[x][y] >= 0 && state[x][y] == 0 && !FedFromAbove(doc, shut, at, {x, y})) visit({x, y});
                }
            }
            if (loop.empty()) continue;
            std::string names;
            for (const BoardPosition pos : loop) {
                const BoardPosition home = ToDocument(doc.board.cells[static_cast<size_t>(at[pos.x][pos.y])].pos);
                names += (names.empty() ? "" : " -> ") + std::string("column ") + std::to_string(home.x) +
                         ", row " + std::to_string(home.y);
            }
            const BoardCellData& first = doc.board.cells[static_cast<size_t>(at[loop[0].x][loop[0].y])];
            const BoardPosition home = ToDocument(first.pos);
            const std::string when = turn > 0 || move > 0 ? " once the decorations have moved" : "";
            problems.Report({"board_data", "token", first.tokenIndex, home.x, home.y,
                             "chips can fall and slide round these cells for ever" + when + ": " + names +
                                 "; feed one of them from a generator above it or change a drop direction"});
            return;
        }
    }
}

}  // namespace

void CheckLevelDocument(const ParsedLevelDocument& document, DocumentProblems& problems,
                        const FieldsReadWell& readWell) {
    if (readWell.drop && readWell.board) CheckWeights(document, problems);
    if (!readWell.board) return;
    const size_t errorsBefore = problems.ErrorCount();
    if (readWell.system) {
        CheckConveyors(document, problems);
        const Grid<int32_t> rotating = CheckRotations(document, problems);
        CheckMovements(document, rotating, problems);
    }
    if (readWell.mission) CheckBiscuits(document, problems);
    // The arrangements need decorations that fit the board.
    if (!readWell.system || problems.ErrorCount() != errorsBefore) return;
    CheckDropCycles(document, problems);
    if (problems.ErrorCount() == errorsBefore) CheckSlideCycles(document, problems);
}

}  // namespace Quorvane
