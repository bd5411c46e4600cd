#pragma once
// One board square: a scene object at its board position under the board root, with its element
// layers (floor tile, carpet, base, layered cover, wall), its status flags and its match detector,
// gravity logic and generator. The cell owns the elements in its layers (they are children of its
// object); neighbours, elements and helpers are held by handle, so a cell never reaches a dead
// object.
//
// Who writes the flags: isFixed by boxes and jails entering and breaking; isSwapping and isGravity
// by the swap, toy-ball rolls and conveyors; isRolling by a rolling toy ball; isBursting by special
// chips; isThisCellWorking by conveyor paths. Gravity and matching only read them.
#include <array>
#include <cstdint>

#include "board/model/BoardPosition.h"
#include "board/model/DropDirection.h"
#include "board/model/Side.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Quorvane {

class BoardHandler;
class Chip;
class Element;
class Generator;
class GravityReactor;
class MatchAnalyzer;

class Cell : public Component {
public:
    BoardPosition pos;
    Handle<Element> SlotTile;                // floor tile; nothing of the game goes here
    Handle<Element> SlotCarpet;              // grass
    Handle<Element> SlotBase;                // the occupant: a chip or a box
    Handle<Element> SlotLayered;             // a spring jail over the occupant
    Handle<Element> SlotWall;                // nothing of the game goes here
    Handle<Chip> chip;                       // the chip in SlotBase, if SlotBase holds one
    std::array<Handle<Cell>, 8> nearCell{};  // by Side value; empty where there is no neighbour
    Handle<MatchAnalyzer> matchAnalyzer;
    Handle<GravityReactor> gravityReactor;
    Handle<Generator> generator;
    bool isFixed = false;
    bool isThisCellWorking = false;
    bool isRolling = false;
    bool isSwapping = false;
    bool isGravity = true;
    bool isBursting = false;
    bool isBringDownGoal = false;
    DropDirection dropDirection = DropDirection::Down;
    bool bColored = false;
    // The board this cell belongs to.
    Handle<BoardHandler> boardHandler;

    // The neighbour on a side (null for none, and for Null).
    Cell* operator[](Side side) const {
        const auto v = static_cast<int32_t>(side);
        return v >= 0 && v < 8 ? nearCell[static_cast<size_t>(v)].Get() : nullptr;
    }
    // Rebuilds the neighbour map from the board (after the board is built and after cells move).
    void Initialize();
    // Takes board position `at`: the object is named after it and stands at its place under the
    // board root. The board's cell map is the caller's to update.
    void PlaceAt(BoardPosition at);

    // The occupant slot: `ele` takes the slot, becomes a child keeping its scene position and
    // resets the cell's status (a chip or other element frees a fixed cell, a box fixes it).
    // Null empties the slot and frees the cell.
    void SetBase(Element* ele);
    // The cover slot, likewise.
    void SetLayered(Element* ele);
    // A chip takes the base slot without touching isFixed (a chip under a jail stays locked).
    // A chip that has left the board (its object discarded) counts as none: the slot is emptied.
    void SetChip(Chip* newChip);
    Chip* GetChip() const { return chip.Get(); }
    // Forgets the chip; its object stays where it is.
    void ReleaseChip();
    // Takes the chip (the occupant, the cover) off the board.
    void DestroyChip();
    void DestroyBase();
    void DestroyLayered();

    bool IsThereOnlyColorChip() const;
    // There is a chip, at rest, not being removed, and it is not a toy mouse.
    bool IsMatchable() const;
    template <class T>
    T* GetChipTypeSpecifically() const;

    void SetStatusOfBursting(bool bursting) { isBursting = bursting; }
    bool IsAlreadyBursting() const { return isBursting; }
    void SetDropDirection(DropDirection direction) { dropDirection = direction; }
    DropDirection DropDir() const { return dropDirection; }

    // Bursts this cell, directly or as the neighbour of a match.
    void BurstCell(Side rollingDir_, bool isBurstingByAdjoiningCell_, bool bShowHighlight_);

protected:
    void Awake() override;
};

}  // namespace Quorvane

#include "board/elements/chips/Chip.h"

namespace Quorvane {
template <class T>
T* Cell::GetChipTypeSpecifically() const {
    return dynamic_cast<T*>(chip.Get());
}
}  // namespace Quorvane
