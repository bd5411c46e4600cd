#pragma once
// Decorations: things that belong to a cell without occupying a slot. They are children of their
// cell's object and move with it. The board places them at the level start; how conveyors,
// rotating and moving cells move the board between turns, and how biscuits and exits collect, is
// their own business.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/elements/Element.h"
#include "board/model/BoardPosition.h"
#include "board/model/Side.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Quorvane {

class Cell;

class Decoration : public Element {
protected:
    // Stores the type and the cell, finds the picture and draws it at `orderInLayer`.
    void Place(BoardIngredient type_, Cell* cell, int orderInLayer);
};

// One tile of a conveyor path. Movement between turns: Conveyor.cpp.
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
    Handle<GameObject> portal;  // the marker on an open end, if this tile has one

private:
    static Routine EndHandOver(Handle<Conveyor> tile, float duration);
};

// One cell of a rotating square.
class RotatingCell : public Decoration {
public:
    using Decoration::Initialize;
    void Initialize(BoardIngredient type_, Cell* cell) override;
    void SetData(float centerPosX_, float centerPosY_, bool clockwise_);
    // This cell's position turned a quarter turn about the centre.
    BoardPosition GetPositionToRotation(bool clockwise_) const;
    // Takes the generator off, and starts the cell on its way to the next place of the square.
    void Rotate(float duration);
    // The cell takes its new place: the generator goes to the cell now at the old place, the map and
    // the cell's name and pos follow. Movement between turns: RotatingCell.cpp.
    void SetNewPositionAfterRotating();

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
    // Starts the cell towards its next place; the move after goes back.
    void Move(float duration);
    // The cell takes its new place in the map, its name and pos (MovingCell.cpp).
    void SetNewPositionAfterMoving();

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

protected:
    // Every frame: once no covered cell has grass, the biscuit is collected (Biscuit.cpp).
    void Update() override;

private:
    static Routine Collect(Handle<Biscuit> biscuit);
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
