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

constexpr Block::Kind BoxKind() {
    return {IngameEffectType::Box1, 5, Board::orderInLayerBasis, IngameEffectType::EffBurstBox};
}
constexpr Block::Kind GrassKind() {
    return {IngameEffectType::GrassTile1, 2, Board::orderInLayerCarpet, IngameEffectType::EffBurstGrass};
}
constexpr Block::Kind JailKind() {
    return {IngameEffectType::SpringJail1, 3, Board::orderInLayerLayered, IngameEffectType::EffBurstBox};
}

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
    const auto pictureType =
        static_cast<IngameEffectType>(static_cast<int32_t>(kind.firstLevelPicture) + curLevel - 1);
    GameObject* picture = SpawnOn(pictureType, gameObject());
    levelPicture = picture;
    sprite = picture ? picture->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
    if (SpriteRenderer* renderer = sprite.Get()) renderer->orderInLayer = kind.orderInLayer;
}

bool Block::LoseLevel(const Kind& kind, const char* sound) {
    if (curLevel <= 0) return false;
    --curLevel;
    BoardSound::PlayEffect(sound);
    Cell* cell = curCell.Get();
    if (cell) {
        if (GameObject* effect = SpawnOn(kind.burstEffect, cell->gameObject()))
            SpawnStringIngameEffect::Despawn(effect, kBurstEffectSeconds);
    }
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

// --- Box
void Box::Initialize(BoardIngredient type_, Cell* cell, int32_t level) {
    Place(type_, cell, level, BoxKind());
    if (cell) cell->SlotBase = this;
    ResetCurrentCellStatus();
}

void Box::ResetCurrentCellStatus() {
    if (Cell* cell = curCell.Get()) cell->isFixed = true;
}

void Box::BurstBlock() {
    const int32_t next = curLevel - 1;
    const char* sound = next >= 3   ? "pt_sfx_ingame_obj_box_3"
                        : next >= 1 ? "pt_sfx_ingame_obj_box_2"
                                    : "pt_sfx_ingame_obj_box_1";
    LoseLevel(BoxKind(), sound);
}

void Box::LeaveCell(Cell& cell) {
    if (cell.SlotBase.Get() == this) cell.SlotBase.Reset();
    cell.isFixed = false;
}

// --- GrassTile
void GrassTile::Initialize(BoardIngredient type_, Cell* cell, int32_t level) {
    Place(type_, cell, level, GrassKind());
    if (cell) cell->SlotCarpet = this;
}

void GrassTile::BurstBlock() {
    LoseLevel(GrassKind(), "pt_sfx_ingame_obj_leaf");
}

void GrassTile::LeaveCell(Cell& cell) {
    if (cell.SlotCarpet.Get() == this) cell.SlotCarpet.Reset();
}

// --- SpringJail
void SpringJail::Initialize(BoardIngredient type_, Cell* cell, int32_t level) {
    Place(type_, cell, level, JailKind());
    if (cell) cell->SlotLayered = this;
    ResetCurrentCellStatus();
}

void SpringJail::ResetCurrentCellStatus() {
    if (Cell* cell = curCell.Get()) cell->isFixed = true;
}

void SpringJail::BurstBlock() {
    LoseLevel(JailKind(), curLevel - 1 <= 0 ? "pt_sfx_ingame_obj_fence_1" : "pt_sfx_ingame_obj_fence_2");
}

void SpringJail::LeaveCell(Cell& cell) {
    if (cell.SlotLayered.Get() == this) cell.SlotLayered.Reset();
    cell.isFixed = false;
}

}  // namespace Quorvane
