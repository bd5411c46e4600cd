/*
 * Gives blocks their levels, each with its own pooled picture. Place stores the state and shows
 * the first picture; each LoseLevel then swaps it for the next lower one, until the last level
 * takes the block off its cell, counts it towards the clear condition and destroys it.
 */
#include "board/elements/blocks/Block.h"

#include "board/Board.h"
#include "board/IngameLink.h"
#include "board/assets/BoardSound.h"
#include "board/assets/SpawnStringIngameEffect.h"
#include "board/elements/Cell.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"

namespace Quorvane {
namespace {

constexpr float kBurstEffectSeconds = 0.667f;

// A pooled object made a child of `parent` at its origin with unit scale.
GameObject* SpawnOn(IngameEffectType type, GameObject* parent) {
    GameObject* object = SpawnStringIngameEffect::GetSpawnedObject(type);
    if (!object) return nullptr;
    object->SetParent(parent, false);
    object->SetLocalPosition({0, 0, 0});
    object->SetLocalScale({1, 1, 1});
    return object;
}

}  // namespace

void Block::Place(BoardIngredient type_, Cell* cell, int32_t level, const Kind& kind) {
    type = type_;
    curLevel = level;
    curCell = cell;
    ShowLevelPicture(kind);
}

void Block::ShowLevelPicture(const Kind& kind) {
    if (curLevel < 1 || curLevel > kind.maxLevel) return;
    // Level pictures must be consecutive enum values in rising order: level 1 is firstLevelPicture
    // itself, level 3 is two further on.
    const auto pictureType =
        static_cast<IngameEffectType>(static_cast<int32_t>(kind.firstLevelPicture) + curLevel - 1);
    GameObject* picture = SpawnOn(pictureType, gameObject());
    levelPicture = picture;
    sprite = picture ? picture->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
    if (SpriteRenderer* renderer = sprite.Get()) renderer->orderInLayer = kind.orderInLayer;
}

// Returns true for a hit that took a level, the last one included, and false without sound or
// effect when none was left.
bool Block::LoseLevel(const Kind& kind, const char* sound) {
    if (curLevel <= 0) return false;
    --curLevel;
    BoardSound::PlayEffect(sound);
    Cell* cell = curCell.Get();
    if (cell) {
        // The effect hangs on the cell, not the block, so it can play on after the block is
        // destroyed.
        if (GameObject* effect = SpawnOn(kind.burstEffect, cell->gameObject()))
            SpawnStringIngameEffect::Despawn(effect, kBurstEffectSeconds);
    }
    // The picture is a pooled child of this block, so it has to go back before the block's object
    // is destroyed below.
    if (GameObject* picture = levelPicture.Get()) SpawnStringIngameEffect::Despawn(picture);
    levelPicture.Reset();
    sprite.Reset();
    if (curLevel > 0) {
        ShowLevelPicture(kind);
        return true;
    }
    if (cell) LeaveCell(*cell);
    IngameLink::DecreaseClearCondition(nullptr, type, true);
    GameObject::Destroy(gameObject());
    return true;
}

}  // namespace Quorvane
