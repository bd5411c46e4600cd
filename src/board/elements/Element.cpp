/*
 * Holds what elements share: finding the picture, freeing the cell, leaving the board and
 * returning to a fresh state. The picture is reached through the sprite handle, so without a
 * sprite there is no picture to reset. The same reset runs when a pooled element is handed out and
 * when it goes back.
 */
#include "board/elements/Element.h"

#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Tween.h"

namespace Quorvane {

void Element::Initialize(BoardIngredient type_, Cell*) {
    type = type_;
    FindSprite();
}

// Calls the virtual two-argument form, so a subclass that overrides only that one is still
// reached; the level is dropped here.
void Element::Initialize(BoardIngredient type_, Cell* cell, int32_t) {
    Initialize(type_, cell);
}

void Element::ResetCurrentCellStatus() {
    if (Cell* cell = curCell.Get()) cell->isFixed = false;
}

Cell* Element::CurrentCell() const {
    return curCell.Get();
}

GameObject* Element::Picture() const {
    SpriteRenderer* renderer = sprite.Get();
    return renderer ? renderer->gameObject() : nullptr;
}

void Element::FindSprite() {
    sprite = gameObject()->GetComponentInChildren<SpriteRenderer>(true);
}

void Element::Discard(GameObject* object) {
    if (!object) return;
    if (SpawnStringIngameEffect::IsSpawned(object)) {
        SpawnStringIngameEffect::Despawn(object);
    } else {
        // Cell::SetChip relies on this state: it treats an inactive chip as none.
        object->SetActive(false);
    }
}

void Element::OnSpawned() {
    ResetForReuse();
}
void Element::OnDespawned() {
    ResetForReuse();
}

void Element::ResetForReuse() {
    curCell.Reset();
    if (GameObject* picture = Picture()) {
        // Tweens are stopped before the values are restored, as one still running would move the
        // picture again.
        Tweens::Kill(picture);
        picture->SetLocalPosition({0, 0, 0});
        picture->SetLocalScale({1, 1, 1});
        picture->SetLocalRotationZ(0);
    }
    if (SpriteRenderer* renderer = sprite.Get()) renderer->color = Color::White();
}

}  // namespace Quorvane
