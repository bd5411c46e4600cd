#pragma once
// The board operations the level flow calls that belong to other parts of the board: the pairing
// table, the conveyors, the rotating and moving cells, and the queries about special and colour
// chips. Each is called when the board offers it and otherwise stands in quietly (described at
// each function), so the level plays whatever of the board is in place.
//
// The detection is by concept on a template parameter, so that a missing operation is simply
// "not there" rather than a compile error; it is decided at compile time and costs nothing.
#include <type_traits>
#include <vector>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/BoardIngredient.h"
#include "board/Cell.h"
#include "board/Decoration.h"
#include "board/SpecialChip.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Quorvane::BoardSeams {

namespace detail {

template <class B>
concept HasSetPairingRule = requires {
    B::SetPairingRule();
};
template <class B>
concept HasContainsPair = requires(BoardIngredient a, BoardIngredient b) {
    { B::ContainsPair(a, b) } -> std::convertible_to<bool>;
};
template <class C>
concept HasConveyorMoves = requires(C& c) {
    c.PrepareToMove();
    c.Move();
};
template <class H>
concept HasRotateCells = requires(H& h) {
    h.RotateCells();
};
template <class H>
concept HasMoveCells = requires(H& h) {
    h.MoveCells();
};
template <class H>
concept HasMakePowerUp = requires(H& h) {
    h.MakePowerUp();
};
template <class H>
concept HasRemainSpecialChips = requires(H& h) {
    h.GetRemainSpecialChips();
};
template <class H>
concept HasColorChipCells = requires(H& h) {
    h.GetListCellIncludingOnlyColorChip();
};

// Starts a decoration step handed back as a routine on the board root; one that started itself
// (and hands back its handle, or nothing) needs nothing more.
template <class Result>
void Run(GameObject* boardRoot, Result&& result) {
    if constexpr (std::is_same_v<std::remove_cvref_t<Result>, Routine>) {
        if (boardRoot) boardRoot->StartRoutine(std::forward<Result>(result));
    }
}

template <class T>
Handle<T> ToHandle(T* p) {
    return Handle<T>(p);
}
template <class T>
Handle<T> ToHandle(const Handle<T>& h) {
    return h;
}

template <class B = Board>
void SetPairingRule() {
    if constexpr (HasSetPairingRule<B>) B::SetPairingRule();
}

template <class B = Board>
bool ContainsPair(BoardIngredient a, BoardIngredient b) {
    if constexpr (HasContainsPair<B>) {
        return B::ContainsPair(a, b);
    } else {
        (void)a;
        (void)b;
        return false;
    }
}

template <class C = Conveyor>
void PrepareConveyors(BoardHandler& handler) {
    if constexpr (HasConveyorMoves<C>) {
        const std::vector<Handle<Conveyor>> heads = handler.board.startingConveyors;
        for (const Handle<Conveyor>& head : heads)
            if (C* conveyor = head.Get()) conveyor->PrepareToMove();
    } else {
        (void)handler;
    }
}

template <class C = Conveyor>
void MoveConveyors(BoardHandler& handler) {
    if constexpr (HasConveyorMoves<C>) {
        const std::vector<Handle<Conveyor>> heads = handler.board.startingConveyors;
        for (const Handle<Conveyor>& head : heads) {
            if (C* conveyor = head.Get()) {
                using R = decltype(conveyor->Move());
                if constexpr (std::is_same_v<R, Routine>) {
                    conveyor->StartRoutine(conveyor->Move());
                } else {
                    conveyor->Move();
                }
            }
        }
    } else {
        (void)handler;
    }
}

template <class H = BoardHandler>
void RotateCells(H& handler) {
    if constexpr (HasRotateCells<H>) {
        using R = decltype(handler.RotateCells());
        if constexpr (std::is_void_v<R>) {
            handler.RotateCells();
        } else {
            Run(handler.boardObj.Get(), handler.RotateCells());
        }
    }
}

template <class H = BoardHandler>
void MoveCells(H& handler) {
    if constexpr (HasMoveCells<H>) {
        using R = decltype(handler.MoveCells());
        if constexpr (std::is_void_v<R>) {
            handler.MoveCells();
        } else {
            Run(handler.boardObj.Get(), handler.MoveCells());
        }
    }
}

template <class H = BoardHandler>
void MakePowerUp(H& handler) {
    if constexpr (HasMakePowerUp<H>) handler.MakePowerUp();
}

template <class H = BoardHandler>
std::vector<Handle<SpecialChip>> GetRemainSpecialChips(H& handler) {
    std::vector<Handle<SpecialChip>> chips;
    if constexpr (HasRemainSpecialChips<H>) {
        for (const auto& chip : handler.GetRemainSpecialChips()) chips.push_back(ToHandle(chip));
    } else {
        for (const Handle<Cell>& handle : handler.board.cells)
            if (Cell* cell = handle.Get())
                if (auto* special = dynamic_cast<SpecialChip*>(cell->GetChip())) chips.push_back(special);
    }
    return chips;
}

template <class H = BoardHandler>
std::vector<Handle<Cell>> GetListCellIncludingOnlyColorChip(H& handler) {
    std::vector<Handle<Cell>> cells;
    if constexpr (HasColorChipCells<H>) {
        for (const auto& cell : handler.GetListCellIncludingOnlyColorChip()) cells.push_back(ToHandle(cell));
    } else {
        for (const Handle<Cell>& handle : handler.board.cells)
            if (Cell* cell = handle.Get(); cell && cell->IsThereOnlyColorChip()) cells.push_back(handle);
    }
    return cells;
}

}  // namespace detail

// Fills the pairing table for the level; without one, no pair is listed.
inline void SetPairingRule() {
    detail::SetPairingRule();
}
// Whether the ordered pair of chip types may be swapped without a match of three; false without
// a table.
inline bool ContainsPair(BoardIngredient a, BoardIngredient b) {
    return detail::ContainsPair(a, b);
}
// The first half of the conveyors' move, in the frame of the turn end; nothing without them.
inline void PrepareConveyors(BoardHandler& handler) {
    detail::PrepareConveyors(handler);
}
inline void MoveConveyors(BoardHandler& handler) {
    detail::MoveConveyors(handler);
}
// The rotating squares and the shuttling cells take their step; nothing without them.
inline void RotateCells(BoardHandler& handler) {
    detail::RotateCells(handler);
}
inline void MoveCells(BoardHandler& handler) {
    detail::MoveCells(handler);
}
// One random colour chip becomes a rainbow yarn; nothing without the board's operation.
inline void MakePowerUp(BoardHandler& handler) {
    detail::MakePowerUp(handler);
}
// Every special chip on the board / every cell holding only a colour chip, in cell-map order
// (the board's own queries when it has them, else the same walk here).
inline std::vector<Handle<SpecialChip>> GetRemainSpecialChips(BoardHandler& handler) {
    return detail::GetRemainSpecialChips(handler);
}
inline std::vector<Handle<Cell>> GetListCellIncludingOnlyColorChip(BoardHandler& handler) {
    return detail::GetListCellIncludingOnlyColorChip(handler);
}

}  // namespace Quorvane::BoardSeams
