#pragma once
// One tile of a conveyor path: its belt picture, and the hand-over that carries the contents of
// every tile one tile along the path between turns.
#include <array>
#include <cstdint>
#include <string>

#include "board/elements/decorations/Decoration.h"
#include "board/model/BoardPosition.h"
#include "board/model/Side.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Quorvane {

class Cell;
class Element;
class GameObject;

class Conveyor : public Decoration {
public:
    using Decoration::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell) override;
    // The position of the tile before this one, and the tile the contents go to; chooses the belt
    // picture, its angle and the portal marker of an open end.
    void SetData(int32_t prevX, int32_t prevY, Conveyor* next);
    // Marks the cells of the whole path as working (once round the path).
    void PrepareToMove();
    // Starts the hand-over wave: the next tile receives this tile's contents.
    void Move();
    // This tile takes `newBase` and `newLayered` (either may be null), passes its own contents on
    // to the next tile in the same frame, and ends its hand-over 0.5 s later with a match analysis.
    void ReceivePrevElement(Element* newBase, Element* newLayered);

    std::array<std::string, 2> sprites{"Conveyor", "conveyor_corner"};  // straight, corner
    BoardPosition prevPos{-1, -1};
    Handle<Conveyor> nextConveyor;
    bool isMoving = false;
    Handle<GameObject> portal;     // the marker on an open end, if this tile has one
    Handle<GameObject> direction;  // the arrow over the edge the contents leave by

private:
    void ShowDirection(Side to);
    static Routine EndHandOver(Handle<Conveyor> tile, float duration);
};

}  // namespace Quorvane
