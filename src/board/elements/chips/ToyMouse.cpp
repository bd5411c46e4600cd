// Toy mice at the exits: a mouse that has come to rest on an exit cell leaves the board at once and
// is counted for its goal. A mouse only passing through an exit on its way down is still falling and
// stays on the board.
#include "board/elements/chips/ToyMouse.h"

#include "board/IngameLink.h"
#include "board/assets/BoardSound.h"
#include "board/assets/IngameEffectType.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/document/LevelProperty.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"

namespace Quorvane {
namespace {

constexpr float kRemoveAfterSeconds = 1.0f;

// The mouse's own object is hidden once it leaves the board, which would end its routines, so the
// cell it left removes it.
Routine RemoveLater(Handle<GameObject> mouse, float seconds) {
    co_await Seconds(seconds);
    if (GameObject* object = mouse.Get()) GameObject::Destroy(object);
}

}  // namespace

void ToyMouse::Initialize(BoardIngredient type_, Cell* cell) {
    Chip::Initialize(type_, cell);
    PlaceOnCell(cell);
}

void ToyMouse::Update() {
    if (isDropping || isPopping) return;
    Cell* cell = curCell.Get();
    if (!cell || cell->GetChip() != this || !cell->isGravity || !cell->isBringDownGoal) return;

    isPopping = true;  // collected once
    if (LevelProperty* level = IngameLink::levelProperty) level->CountCollectedToyMouse();
    cell->DestroyChip();
    BoardSound::PlayEffect("pt_sfx_ingame_obj_diamond_down");
    GameObject* effect = SpawnStringIngameEffect::GetSpawnedObject(IngameEffectType::CollectingToyMouse);
    if (effect) {
        effect->SetParent(cell->gameObject(), false);
        effect->SetLocalPosition({0, 0, 0});
        effect->SetLocalScale({1, 1, 1});
    }
    IngameLink::DecreaseClearCondition(effect, BoardIngredient::ToyMouse, true);
    cell->StartRoutine(RemoveLater(gameObject(), kRemoveAfterSeconds));
}

}  // namespace Quorvane
