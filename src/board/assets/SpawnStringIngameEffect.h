#pragma once
// The pool of in-game effects ("IngameEffects") by effect type: the template name of each type and
// spawning and returning its objects. The level scene creates the pool at the level start and
// destroys it at teardown; without it nothing spawns (an error is logged) and despawning hides.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "board/assets/IngameEffectType.h"

namespace Quorvane {

class GameObject;
class SpawnPool;

class SpawnStringIngameEffect {
public:
    static constexpr const char* poolName = "IngameEffects";

    // Every type's number and its template name, built once when first asked for.
    static const std::map<int32_t, std::string_view>& dicSpawnStringType();
    // The template name of `type` ("ChipRed" for RedChip), or "" for a number without a name.
    static std::string_view Get(IngameEffectType type);
    // A pooled object of that template, active, parked under the pool; null (error logged) when
    // the pool does not exist or the template is unknown.
    static GameObject* GetSpawnedObject(IngameEffectType type);
    // Back to the pool at once / after `seconds` of game time. An object the pool did not hand out
    // is left alone.
    static void Despawn(GameObject* instance);
    static void Despawn(GameObject* instance, float seconds);
    static bool IsEnablePool();
    // Every spawned object back to the pool.
    static void DespawnAll();
    // Whether the pool handed out this object and has not had it back.
    static bool IsSpawned(const GameObject* instance);

    // The pool itself, or null.
    static SpawnPool* Pool();
};

}  // namespace Quorvane
