#pragma once
// Chip generators: attached to a cell by the level document, they drop a new chip into their cell
// whenever it is free, from one cell outside it (above for a cell that drops down). Each checks its
// cell in its own per-frame update, so a cell emptied during one frame is refilled on the next.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Quorvane {

class Cell;
class Element;

class Generator : public Component {
public:
    Handle<Cell> cell;
    float generateDuration = 0.1f;  // fade-in time of a new chip
    Color clearColor{1, 1, 1, 0};
    Color whiteColor{1, 1, 1, 1};
    // Where new chips appear, relative to the cell: one cell towards where chips come from, taken
    // from the cell's drop direction when the generator is attached.
    Vec3 startLocalPosition;

    // The cell holds no chip, is not fixed and takes part in gravity.
    bool CanIGenerate() const;
    // The entry of a new chip: it starts outside the cell, falls in and fades in.
    void ProcessGenerate(Element* ele);

protected:
    // Registers with its cell and works out where chips come from.
    void Awake() override;
    void OnDestroy() override;
    // A level whose weights allow no colour makes nothing; it says so once.
    void ReportNoColor();

private:
    static Routine FadeIn(Handle<Element> ele, Color from, Color to, float duration);
    bool reportedNoColor_ = false;
};

class GeneratorOfColorChip : public Generator {
protected:
    void Update() override;
};

// Also drops toy mice while the level's limits allow.
class GeneratorOfColorChipWithToyMouse : public Generator {
protected:
    void Update() override;
};

}  // namespace Quorvane
