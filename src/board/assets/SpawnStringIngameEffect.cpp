/*
 * Maps effect types to template names and uses those names to spawn objects from the shared effect
 * pool. The type's number is the index into the name table, so the table must follow the order of
 * the enum exactly. The pool is looked up by name on every call and never kept, so this class
 * holds no pointer that could outlive it.
 */
#include "board/assets/SpawnStringIngameEffect.h"

#include <array>

#include "engine/GameObject.h"
#include "engine/Pool.h"
#include "framework/Debug.h"

namespace Quorvane {
namespace {

// dicSpawnStringType: the template name of every effect type, by number.
constexpr std::array<std::string_view, kIngameEffectTypeCount> kSpawnStringType{{
    "eff_roll_the_toy_ball",
    "ChipRed",
    "ChipYellow",
    "ChipGreen",
    "ChipCyan",
    "ChipBlue",
    "ChipPurple",
    "Firework1",
    "Firework2",
    "Firework3",
    "ToyBall",
    "RainbowBall",
    "eff_collecting_toy_mouse",
    "eff_burst_star_ingame",
    "GrassTile1",
    "GrassTile2",
    "SpringJail1",
    "SpringJail2",
    "SpringJail3",
    "Box1",
    "Box2",
    "Box3",
    "Box4",
    "Box5",
    "HorizontalBomb",
    "VerticalBomb",
    "RoundBomb",
    "eff_1x4",
    "eff_2x2",
    "eff_3x3",
    "eff_4x1",
    "eff_boxpop",
    "eff_grasspop",
    "eff_topui_collect",
    "eff_tile_highlight",
    "eff_hint_outline",
    "ToastMessageLevelClear",
    "ToastMessageShuffle",
}};

}  // namespace

std::string_view SpawnStringIngameEffect::Get(IngameEffectType type) {
    const auto value = static_cast<int32_t>(type);
    // An enum variable can hold a number outside its listed values through a cast; 38 is the first
    // one past the table and gives an empty name.
    if (value < 0 || value >= kIngameEffectTypeCount) return {};
    return kSpawnStringType[static_cast<size_t>(value)];
}

const std::map<int32_t, std::string_view>& SpawnStringIngameEffect::dicSpawnStringType() {
    // The map is filled on the first call and then shared. Its values are views of string
    // literals, so they stay valid for the whole run.
    static const std::map<int32_t, std::string_view> names = [] {
        std::map<int32_t, std::string_view> built;
        for (size_t i = 0; i < kSpawnStringType.size(); ++i)
            built.emplace(static_cast<int32_t>(i), kSpawnStringType[i]);
        return built;
    }();
    return names;
}

SpawnPool* SpawnStringIngameEffect::Pool() {
    return PoolManager::Get(poolName);
}

GameObject* SpawnStringIngameEffect::GetSpawnedObject(IngameEffectType type) {
    const std::string_view name = Get(type);
    // The number is checked before the pool, so a bad type is reported as such even when no pool
    // exists. Callers must be ready for null in either case.
    if (name.empty()) {
        Debug::LogError("no in-game effect has the number " + std::to_string(static_cast<int32_t>(type)));
        return nullptr;
    }
    SpawnPool* pool = Pool();
    if (!pool) {
        Debug::LogError("the pool \"" + std::string(poolName) + "\" does not exist; cannot spawn " +
                        std::string(name));
        return nullptr;
    }
    return pool->Spawn(std::string(name));
}

void SpawnStringIngameEffect::Despawn(GameObject* instance) {
    if (!instance) return;
    if (SpawnPool* pool = Pool()) pool->Despawn(instance);
}

void SpawnStringIngameEffect::Despawn(GameObject* instance, float seconds) {
    if (!instance) return;
    // The delay is handed to the pool, which does the waiting; this call returns without holding
    // anything for the object.
    if (SpawnPool* pool = Pool()) pool->Despawn(instance, seconds);
}

bool SpawnStringIngameEffect::IsEnablePool() {
    return Pool() != nullptr;
}

void SpawnStringIngameEffect::DespawnAll() {
    if (SpawnPool* pool = Pool()) pool->DespawnAll();
}

bool SpawnStringIngameEffect::IsSpawned(const GameObject* instance) {
    SpawnPool* pool = Pool();
    // Without a pool, or for a null object, the answer is false and the pool is not asked.
    return pool && instance && pool->IsSpawned(instance);
}

}  // namespace Quorvane
