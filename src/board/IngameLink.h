#pragma once
// How the board reaches the level that runs it. Every board class finds the level definition and
// the live board through the two statics here, and reports collected chips, cleared obstacles and
// resolved matches through the three calls below.
//
// The level's manager implements IngameManagerHooks and installs itself with IngameLink::Install
// when it is created. Until one is installed (board tests, tools) the calls fall back to plain
// stand-ins: a collected item counts its goal down on the level definition at once (no flight to
// the HUD) and a resolved match counts the combo and plays its sound.
#include <cstdint>

#include "board/model/BoardIngredient.h"
#include "engine/Object.h"

namespace Quorvane {

class BoardHandler;
class Cell;
class Component;
class GameObject;
class LevelProperty;

class IngameManagerHooks {
public:
    virtual ~IngameManagerHooks() = default;
    // A chip of colour index 0-5 (red ... purple) left the board from `parentTrfm`.
    virtual void CollectColorChip(Cell* parentTrfm, int32_t colorIndex) = 0;
    // One item of `type` was collected; `objThrowingItem` (may be null) is what flies to the goal.
    virtual void DecreaseClearCondition(GameObject* objThrowingItem, BoardIngredient type,
                                        bool isPoolingObj) = 0;
    // One more match of the current combo was resolved.
    virtual void IncreaseCombo() = 0;
};

class IngameLink {
public:
    // The definition and counters of the running level. Not owned: whoever owns the level
    // definition sets this at the level start and clears it before the definition goes away.
    static inline LevelProperty* levelProperty = nullptr;
    // The live board; the board handler registers itself when it is created.
    static inline Handle<BoardHandler> boardHandler;

    // `manager` must also derive from IngameManagerHooks; it is held by handle, so a destroyed
    // manager simply stops receiving calls. Null uninstalls.
    static void Install(Component* manager);
    static IngameManagerHooks* Installed();

    static void CollectColorChip(Cell* parentTrfm, int32_t colorIndex);
    static void DecreaseClearCondition(GameObject* objThrowingItem, BoardIngredient type, bool isPoolingObj);
    static void IncreaseCombo();

    // The stand-in's combo count (matches since the last reset).
    static inline int32_t ComboCount = 0;

private:
    static inline Handle<Component> installed_;
};

}  // namespace Quorvane
