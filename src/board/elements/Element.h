#pragma once
// Everything that sits on a cell is an Element: chips, obstacles and decorations. An element is a
// component on its own scene object, a child of its cell's object; its picture is a child object,
// so that bounces and pops move the picture while the element stays on the cell.
//
// The virtual operations, in slot order (the class that introduces each):
//   1. Initialize(type, cell)         Element: store the type and find the picture
//   2. Initialize(type, cell, level)  Element: calls 1
//   3. ResetCurrentCellStatus()       Element: the cell is no longer fixed
//   4. Block::CanBeBurstedByNearCell(), SpecialChip::BurstSpecialChip()
//   5. Block::BurstBlock(),             SpecialChip::BurstSpecialChip(Side)
//   6.                                  SpecialChip::BurstSpecialChip(BoardIngredient)
// Elements taken from the pool of in-game effects are reused: they return to a fresh state each
// time they are spawned.
#include <cstdint>

#include "board/model/BoardIngredient.h"
#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/Object.h"
#include "engine/Pool.h"

namespace Quorvane {

class Cell;

class Element : public Component, public Poolable {
public:
    Handle<Cell> curCell;
    BoardIngredient type = BoardIngredient::None;
    Handle<SpriteRenderer> sprite;

    virtual void Initialize(BoardIngredient type_, Cell* cell);
    virtual void Initialize(BoardIngredient type_, Cell* cell, int32_t level);
    virtual void ResetCurrentCellStatus();

    Cell* CurrentCell() const;
    SpriteRenderer* Sprite() const { return sprite.Get(); }
    // The object of the picture, or null.
    GameObject* Picture() const;

    // Takes an element's object off the board: back to the pool when the pool handed it out,
    // hidden otherwise.
    static void Discard(GameObject* object);

    void OnSpawned() override;
    void OnDespawned() override;

protected:
    // Back to the state of a fresh object (a pooled element is spawned again). Subclasses call the
    // base first.
    virtual void ResetForReuse();
    // Finds the first picture under the element.
    void FindSprite();
};

}  // namespace Quorvane
