/*
 * Refills empty cells by polling: each frame a generator tests its cell, draws a chip type from
 * the board handler, has the element made in the cell and passes it to ProcessGenerate. That
 * method moves the new chip outside the cell, starts its fall through the cell's gravity reactor
 * and fades it in. Awake must have run first, since it links generator and cell in both directions
 * and sets the entry offset.
 */
#include "board/rules/Generator.h"

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/IngameLink.h"
#include "board/Utils.h"
#include "board/document/LevelProperty.h"
#include "board/elements/Cell.h"
#include "board/elements/Element.h"
#include "board/rules/GravityReactor.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Time.h"
#include "framework/Debug.h"

namespace Quorvane {

void Generator::Awake() {
    Cell* self = gameObject()->GetComponent<Cell>();
    cell = self;
    if (!self) {
        Debug::LogError("a generator must sit on a cell: " + gameObject()->name());
        return;
    }
    self->generator = this;
    // The drop direction is read only here, so it must be set before Awake; a later change does
    // not move the entry point.
    startLocalPosition = Utils::GetNormalizedStartPositionOfDirection(self->dropDirection) * Board::cellSize;
}

void Generator::OnDestroy() {
    Cell* self = cell.Get();
    // The link is cleared only if it still points here, so another generator registered on the
    // cell in the meantime keeps its place.
    if (self && self->generator.Get() == this) self->generator.Reset();
}

bool Generator::CanIGenerate() const {
    // A chip that is still popping blocks generation for as long as GetChip returns it.
    const Cell* self = cell.Get();
    return self && !self->GetChip() && !self->isFixed && self->isGravity;
}

void Generator::ReportNoColor() {
    if (reportedNoColor_) return;
    reportedNoColor_ = true;
    const Cell* self = cell.Get();
    Debug::LogError(
        "the level's draw weights allow no colour; the generator at " +
        (self ? std::to_string(self->pos.x) + "x" + std::to_string(self->pos.y) : std::string("?")) +
        " makes nothing");
}

void Generator::ProcessGenerate(Element* ele) {
    Cell* self = cell.Get();
    if (!ele || !self) return;
    GameObject* object = ele->gameObject();
    // The shift must come before StartRunDrop, because the fall takes its direction from the
    // chip's position at the start. The element must also be the cell's chip by now, or
    // StartRunDrop finds nothing to move.
    object->SetLocalPosition(object->localPosition() + startLocalPosition);
    if (GravityReactor* reactor = self->gravityReactor.Get()) reactor->StartRunDrop();
    if (SpriteRenderer* renderer = ele->Sprite()) renderer->color = clearColor;
    ele->StartRoutine(FadeIn(ele, clearColor, whiteColor, generateDuration));
}

Routine Generator::FadeIn(Handle<Element> ele, Color from, Color to, float duration) {
    float t = 0;
    // With a duration of 0.1 s and frames of 0.04 s the blend runs 0, 0.4, 0.8, and the line after
    // the loop sets the exact end colour. A duration of zero skips straight to that colour.
    while (t < duration) {
        Element* element = ele.Get();
        SpriteRenderer* renderer = element ? element->Sprite() : nullptr;
        if (!renderer) co_return;
        renderer->color = Color::Lerp(from, to, t / duration);
        t += Time::deltaTime();
        co_await NextFrame();
    }
    Element* element = ele.Get();
    if (SpriteRenderer* renderer = element ? element->Sprite() : nullptr) renderer->color = to;
}

void GeneratorOfColorChip::Update() {
    if (!CanIGenerate()) return;
    Cell* self = cell.Get();
    BoardHandler* handler = self->boardHandler.Get();
    if (!handler) return;
    const int32_t color = handler->GetRandomColorOfChip();
    // Zero means that no colour could be drawn. The cell stays empty and the draw is tried again
    // every frame, but the error is logged once per generator.
    if (color == 0) {
        ReportNoColor();
        return;
    }
    ProcessGenerate(handler->MakeElementOnBoard(ColorChipOfNumber(color), self));
}

void GeneratorOfColorChipWithToyMouse::Update() {
    if (!CanIGenerate()) return;
    Cell* self = cell.Get();
    BoardHandler* handler = self->boardHandler.Get();
    if (!handler) return;
    const LevelProperty* level = IngameLink::levelProperty;
    BoardIngredient type = BoardIngredient::None;
    // Without level data, or once the level allows no more mice, the draw falls back to plain
    // colours. None remains only if the draw gave nothing.
    if (level && level->CanIGenerateToyMouse()) {
        type = handler->GetRandomColorOfChipWithToyMouse();
    } else {
        const int32_t color = handler->GetRandomColorOfChip();
        if (color != 0) type = ColorChipOfNumber(color);
    }
    if (type == BoardIngredient::None) {
        ReportNoColor();
        return;
    }
    ProcessGenerate(handler->MakeElementOnBoard(type, self));
}

}  // namespace Quorvane
