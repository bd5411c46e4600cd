#pragma once
// Named object pools. A pool is a scene object; spawned objects are built from templates
// (see Templates) the first time and reused afterwards. Despawning deactivates an object
// and parks it under the pool; from then on handles to it, its components and its children
// read null, as they would had it been destroyed, also once it is spawned again. Components
// that implement Poolable hear about both (and find their own parts again on spawn).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Quorvane {

class GameObject;

class Poolable {
public:
    virtual ~Poolable() = default;
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
};

class SpawnPool : public Component {
public:
    // A ready object of the template under `parent` (or the pool), active; nullptr (and an
    // error logged) for an unknown template.
    GameObject* Spawn(const std::string& templateName, GameObject* parent = nullptr);
    void Despawn(GameObject* object);
    // Despawns after `delay` seconds of game time, unless it was despawned before.
    void Despawn(GameObject* object, float delay);
    void DespawnAll();
    bool IsSpawned(const GameObject* object) const;
    std::size_t spawnedCount() const;
    std::size_t despawnedCount() const;
    const std::string& poolName() const;

protected:
    void OnDestroy() override;

private:
    struct Item {
        Handle<GameObject> object;
        std::string templateName;
        bool spawned = false;
        uint32_t spawnSerial = 0;
    };
    Item* Find(const GameObject* object);
    const Item* Find(const GameObject* object) const;
    static Routine DespawnLater(Handle<SpawnPool> pool, Handle<GameObject> object, uint32_t serial,
                                float delay);
    std::vector<Item> items_;
    uint32_t serial_ = 0;
};

class PoolManager {
public:
    // Makes a pool object named `name` (a root of the current scene) or returns the one
    // that exists.
    static SpawnPool* Create(const std::string& name);
    static SpawnPool* Get(const std::string& name);
    static void Destroy(const std::string& name);
};

}  // namespace Quorvane
