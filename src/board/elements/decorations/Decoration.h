#pragma once
// Decorations: things that belong to a cell without occupying a slot. They are children of their
// cell's object and move with it. The board places them at the level start; how conveyors,
// rotating and moving cells move the board between turns, and how biscuits and exits collect, is
// their own business.
#include "board/elements/Element.h"
#include "board/model/BoardIngredient.h"

namespace Quorvane {

class Cell;

class Decoration : public Element {
protected:
    // Stores the type and the cell, finds the picture and draws it at `orderInLayer`.
    void Place(BoardIngredient type_, Cell* cell, int orderInLayer);
};

}  // namespace Quorvane
