#pragma once
// Decorations: things that belong to a cell without occupying a slot. They are children of their
// cell's object and move with it. The board places them at the level start; how conveyors,
// rotating and moving cells move the board between turns, and how biscuits and exits collect, is
// their own business.
#include <cstdint>
#include <vector>

#include "board/BoardPosition.h"
#include "board/Element.h"
#include "board/Side.h"
#include "engine/Object.h"

namespace Quorvane {

class Cell;

class Decoration : public Element {
protected:
    // Stores the type and the cell, finds the picture and draws it at `orderInLayer`.
    void Place(BoardIngredient type_, Cell* cell, int orderInLayer);
};

// One tile of a conveyor path.
class Conveyor : public Decoration {
public:
    using Decoration::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell) override;
    // The position of the tile before this one, and the tile the contents go to.
    void SetData(int32_t prevX, int32_t prevY, Conveyor* next);

    BoardPosition prevPos{-1, -1};
    Handle<Conveyor> nextConveyor;
    bool isMoving = false;
};

// One cell of a rotating square.
class RotatingCell : public Decoration {
public:
    using Decoration::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell) override;
    void SetData(float centerPosX_, float centerPosY_, bool clockwise_);

    float centerPosX = 0;
    float centerPosY = 0;
    bool clockwise = true;
    int32_t generatorType = -1;  // -1 none, 0 colour chips, 1 with toy mice
    Handle<Cell> prevCell;
    BoardPosition targetPos{-1, -1};
};

// A cell that shuttles back and forth.
class MovingCell : public Decoration {
public:
    using Decoration::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell) override;
    void SetData(Side direction_, int32_t distance_);

    Side direction = Side::Null;
    int32_t distance = 0;
    BoardPosition targetPos{-1, -1};
};

// A biscuit hidden under grass, lying over a rectangle of cells whose top-left cell is its own.
class Biscuit : public Decoration {
public:
    using Decoration::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell) override;
    // Sizes and places the biscuit and lists the cells it covers.
    void SetData(bool isHorizontal_, int32_t magnification);

    Handle<GameObject> body;  // holds the pictures
    bool isHorizontal = false;
    std::vector<Handle<Cell>> listCoveredCell;  // empty handles for positions without a cell
    bool isDiscovered = true;
    bool isDestroying = false;
};

// The exit marker of a cell where toy mice leave the board.
class BringDownGoal : public Decoration {
public:
    using Decoration::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell) override;

protected:
    // Sits on the edge chips leave the cell by, turned with the drop direction.
    void Start() override;
};

}  // namespace Quorvane
