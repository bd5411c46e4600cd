#include "board/elements/Cell.h"

#include <string>

#include "board/Board.h"
#include "board/BoardHandler.h"
#include "board/Utils.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/blocks/Block.h"
#include "board/elements/chips/ColorChip.h"
#include "board/elements/chips/SpecialChip.h"
#include "board/elements/chips/ToyMouse.h"
#include "board/rules/GravityReactor.h"
#include "board/rules/MatchAnalyzer.h"
#include "engine/Assert.h"
#include "engine/GameObject.h"

namespace Quorvane {
namespace {

constexpr float kHighlightSeconds = 0.833f;

void Adopt(Cell& cell, Element* ele) {
    ele->curCell = &cell;
    ele->ResetCurrentCellStatus();
    ele->gameObject()->SetParent(cell.gameObject(), true);
}

}  // namespace

void Cell::Awake() {
    matchAnalyzer = gameObject()->GetComponent<MatchAnalyzer>();
    gravityReactor = gameObject()->GetComponent<GravityReactor>();
}

void Cell::PlaceAt(BoardPosition at) {
    QUORVANE_ASSERT(IsInsideBoard(at), "a cell stands only on the board");
    GameObject* object = gameObject();
    object->SetName("Cell_" + std::to_string(at.x) + "x" + std::to_string(at.y));
    object->SetLocalPosition(Board::GetPositionByBoardPos(at));
    pos = at;
}

void Cell::Initialize() {
    nearCell.fill({});
    BoardHandler* handler = boardHandler.Get();
    if (!handler) return;
    for (Side side : Utils::allSides)
        nearCell[static_cast<size_t>(side)] = handler->GetNearCell(pos.x, pos.y, side);
}

void Cell::SetBase(Element* ele) {
    SlotBase = ele;
    if (ele) {
        chip = dynamic_cast<Chip*>(ele);
        Adopt(*this, ele);
    } else {
        isFixed = false;
        chip.Reset();
    }
}

void Cell::SetLayered(Element* ele) {
    SlotLayered = ele;
    if (ele) Adopt(*this, ele);
}

void Cell::SetChip(Chip* newChip) {
    // A chip held across a wait may have left the board meanwhile (a rainbow yarn whose run ends
    // while a swap carries it): it is gone, and the slot stays empty. Taken in, it would sit in the
    // cell hidden, never landing, matching or leaving, and block its column for good. (A pooled chip
    // put back arrives here as null already; one from the template storage is only switched off.)
    if (newChip && !newChip->gameObject()->activeSelf()) newChip = nullptr;
    if (newChip) newChip->gameObject()->SetParent(gameObject(), true);
    chip = newChip;
    SlotBase = newChip;
    if (newChip) newChip->curCell = this;
}

void Cell::ReleaseChip() {
    chip.Reset();
    SlotBase.Reset();
}

void Cell::DestroyChip() {
    Chip* current = chip.Get();
    if (!current) return;
    chip.Reset();
    SlotBase.Reset();
    Element::Discard(current->gameObject());
}

void Cell::DestroyBase() {
    Element* base = SlotBase.Get();
    if (!base) return;
    SlotBase.Reset();
    chip.Reset();
    Element::Discard(base->gameObject());
}

void Cell::DestroyLayered() {
    Element* layered = SlotLayered.Get();
    if (!layered) return;
    SlotLayered.Reset();
    Element::Discard(layered->gameObject());
}

bool Cell::IsThereOnlyColorChip() const {
    return !SlotLayered.Get() && dynamic_cast<ColorChip*>(SlotBase.Get()) != nullptr;
}

bool Cell::IsMatchable() const {
    const Chip* current = chip.Get();
    return current && !current->isDropping && !current->isPopping && !dynamic_cast<const ToyMouse*>(current);
}

void Cell::BurstCell(Side rollingDir_, bool isBurstingByAdjoiningCell_, bool bShowHighlight_) {
    if (!isBurstingByAdjoiningCell_ && bShowHighlight_) {
        if (GameObject* effect =
                SpawnStringIngameEffect::GetSpawnedObject(IngameEffectType::EffHighlightCell)) {
            effect->SetParent(gameObject(), false);
            effect->SetLocalPosition({0, 0, 0});
            effect->SetLocalScale({1, 1, 1});
            SpawnStringIngameEffect::Despawn(effect, kHighlightSeconds);
        }
    }
    Chip* current = chip.Get();
    Element* layered = SlotLayered.Get();
    // Toy mice are never burst.
    if (!layered && dynamic_cast<ToyMouse*>(current)) return;
    if (auto* jail = dynamic_cast<Block*>(layered)) {
        // The chip and the grass under a jail are untouched; only a direct hit cracks the jail.
        if (!isBurstingByAdjoiningCell_) jail->BurstBlock();
        return;
    }
    if (auto* box = dynamic_cast<Block*>(SlotBase.Get())) {
        if (isBurstingByAdjoiningCell_ && !box->CanBeBurstedByNearCell()) return;
        box->BurstBlock();
        return;
    }
    if (auto* grass = dynamic_cast<Block*>(SlotCarpet.Get()); grass && !isBurstingByAdjoiningCell_)
        grass->BurstBlock();
    if (isBurstingByAdjoiningCell_) return;
    current = chip.Get();
    if (auto* special = dynamic_cast<SpecialChip*>(current)) {
        if (current->type == BoardIngredient::SpecialChip2x2) {
            special->BurstSpecialChip(rollingDir_);
        } else {
            special->BurstSpecialChip();
        }
        return;
    }
    if (current && !current->isPopping) current->Pop();
}

}  // namespace Quorvane
