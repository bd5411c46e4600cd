#pragma once
// A biscuit hidden under grass, lying over a rectangle of cells whose top-left cell is its own.
// Once no covered cell has grass left, it is collected.
#include <cstdint>
#include <vector>

#include "board/elements/decorations/Decoration.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Quorvane {

class Cell;
class GameObject;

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
    // Every frame: once no covered cell has grass, the biscuit is collected.
    void Update() override;

private:
    static Routine Collect(Handle<Biscuit> biscuit);
};

}  // namespace Quorvane
