/*
 * Stateless helpers that attach a chip or effect to the cell passed in and hand loops to the
 * effect player by name, so a loop must be stopped with the name that started it.
 */
#include "play/chips/ChipSupport.h"

#include "board/Board.h"
#include "board/assets/BoardSound.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "board/elements/chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "framework/SoundManager.h"

namespace Quorvane::ChipSupport {

void PlaceOnCell(Chip& chip, Cell* cell) {
    if (SpriteRenderer* renderer = chip.Sprite()) renderer->orderInLayer = Board::orderInLayerBasis;
    // With a null cell the chip still gets its draw order but takes no slot.
    if (cell) cell->SetChip(&chip);
}

GameObject* SpawnOnCell(IngameEffectType type, Cell& cell) {
    GameObject* effect = SpawnStringIngameEffect::GetSpawnedObject(type);
    if (!effect) return nullptr;
    effect->SetParent(cell.gameObject(), false);
    effect->SetLocalPosition({0, 0, 0});
    // A reused roll effect may still carry the toy ball's mirrored x scale of -1.
    effect->SetLocalScale({1, 1, 1});
    return effect;
}

void PlayLoop(const std::string& name) {
    if (!BoardSound::enabled) return;
    if (SoundManager* manager = SoundManager::Instance()) {
        if (EffectPlayer* player = manager->effect()) player->PlayLoop(name);
    }
}

// Does not check whether board sounds are enabled, so a loop started before they were switched off
// can still be stopped.
void StopLoop(const std::string& name) {
    // Never make a sound manager just to stop a sound.
    if (!SoundManager::HasInstance()) return;
    if (EffectPlayer* player = SoundManager::Instance()->effect()) player->StopLoop(name);
}

}  // namespace Quorvane::ChipSupport
