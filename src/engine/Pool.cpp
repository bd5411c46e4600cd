/*
 * Hands out parked objects of a template before building new ones. Each pool lists its objects as
 * items, flagged spawned or parked and stamped with a serial that changes on every spawn and
 * despawn. Hooks may call back into the pool, so an item's flag and serial are set before they run
 * and the item is looked up afresh afterwards. A map held by the current engine finds pools by
 * name through handles.
 */
#include "engine/Pool.h"

#include <map>

#include "engine/Assert.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"

namespace Quorvane {
namespace {
struct PoolsByName {
    std::map<std::string, Handle<SpawnPool>> pools;
};
std::map<std::string, Handle<SpawnPool>>& pools() {
    return Engine::current().Part<PoolsByName>().pools;
}

// The listeners are gathered first, so a hook that adds components cannot upset the walk over the
// component list.
void Notify(GameObject* object, bool spawned) {
    std::vector<Poolable*> listeners;
    for (auto& c : object->components())
        if (auto* p = dynamic_cast<Poolable*>(c.get())) listeners.push_back(p);
    for (Poolable* p : listeners) spawned ? p->OnSpawned() : p->OnDespawned();
}
}  // namespace

SpawnPool::Item* SpawnPool::Find(const GameObject* object) {
    for (auto& item : items_)
        if (item.object.Get() == object) return &item;
    return nullptr;
}

const SpawnPool::Item* SpawnPool::Find(const GameObject* object) const {
    return const_cast<SpawnPool*>(this)->Find(object);
}

const std::string& SpawnPool::poolName() const {
    return gameObject()->name();
}

GameObject* SpawnPool::Spawn(const std::string& templateName, GameObject* parent) {
    GameObject* target = parent ? parent : gameObject();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (item.spawned || item.templateName != templateName) continue;
        GameObject* object = item.object.Get();
        if (!object) continue;
        QUORVANE_ASSERT(!object->activeSelf(), "a parked object stays inactive until it is spawned again");
        item.spawned = true;
        // The item is complete before the calls below: activation and hooks may spawn again and
        // grow items_, which would leave `item` dangling.
        item.spawnSerial = ++serial_;
        object->SetParent(target, false);
        object->SetActive(true);
        Notify(object, true);
        return object;
    }
    // Reached when no parked object matched; items whose objects were destroyed are dropped before
    // the list grows.
    std::erase_if(items_, [](const Item& item) { return !item.object; });
    GameObject* object = Templates::Instantiate(templateName, target);
    if (!object) return nullptr;
    items_.push_back({object, templateName, true, ++serial_});
    object->SetActive(true);
    Notify(object, true);
    return object;
}

void SpawnPool::Despawn(GameObject* object) {
    if (!object) return;
    Item* item = Find(object);
    // A despawned object is gone to the game: a second despawn means someone kept it past the first.
    QUORVANE_ASSERT(item, "an object is despawned into the pool that spawned it");
    QUORVANE_ASSERT(!item || item->spawned, "a pooled object is despawned only once");
    if (!item || !item->spawned) return;
    item->spawned = false;
    ++item->spawnSerial;
    Notify(object, false);
    if (!Handle<GameObject>(object)) return;
    object->SetActive(false);
    object->SetParent(gameObject(), false);
    // Put back, the object is gone to the game: handles to it (or to its parts) read null from
    // here on, and stay null when it is handed out again as a new one. (The hooks above may
    // have grown the item list, so the item is looked up again.)
    item = Find(object);
    EngineAccess::Renew(*object);
    // Renew has made the old handle read null, so the item takes a fresh one; without it the
    // object could not be found or reused.
    if (item) item->object = object;
}

// The serial ties the request to one spawn: if it was made at serial 5 and the item has since
// moved on to 8, nothing happens.
Routine SpawnPool::DespawnLater(Handle<SpawnPool> pool, Handle<GameObject> object, uint32_t serial,
                                float delay) {
    co_await Seconds(delay);
    SpawnPool* p = pool.Get();
    if (!p || !object) co_return;  // the object was put back (or destroyed) meanwhile
    Item* item = p->Find(object.Get());
    if (item && item->spawned && item->spawnSerial == serial) p->Despawn(object.Get());
}

void SpawnPool::Despawn(GameObject* object, float delay) {
    Item* item = Find(object);
    if (!item || !item->spawned) return;
    if (delay <= 0) {
        Despawn(object);
        return;
    }
    StartRoutine(DespawnLater(this, object, item->spawnSerial, delay));
}

void SpawnPool::DespawnAll() {
    // Collected first, because hooks run by Despawn may change items_ or destroy objects still to
    // come, whose handles then read null.
    std::vector<Handle<GameObject>> spawned;
    for (auto& item : items_)
        if (item.spawned) spawned.push_back(item.object);
    for (auto& h : spawned)
        if (GameObject* o = h.Get()) Despawn(o);
}

bool SpawnPool::IsSpawned(const GameObject* object) const {
    const Item* item = Find(object);
    return item && item->spawned;
}

// Items of destroyed objects linger until Spawn sweeps them, so the handle is tested too.
std::size_t SpawnPool::spawnedCount() const {
    std::size_t n = 0;
    for (auto& item : items_)
        if (item.spawned && item.object) ++n;
    return n;
}

std::size_t SpawnPool::despawnedCount() const {
    std::size_t n = 0;
    for (auto& item : items_)
        if (!item.spawned && item.object) ++n;
    return n;
}

// Entries whose pool is already gone are swept along with this one.
void SpawnPool::OnDestroy() {
    for (auto it = pools().begin(); it != pools().end();) {
        if (!it->second || it->second.Get() == this)
            it = pools().erase(it);
        else
            ++it;
    }
}

SpawnPool* PoolManager::Create(const std::string& name) {
    if (SpawnPool* existing = Get(name)) return existing;
    GameObject* object = GameObject::Create(name);
    SpawnPool* pool = object->AddComponent<SpawnPool>();
    pools()[name] = pool;
    return pool;
}

SpawnPool* PoolManager::Get(const std::string& name) {
    auto it = pools().find(name);
    // An entry whose pool was destroyed gives null like a missing one, so Create puts a new pool
    // in its place.
    return it == pools().end() ? nullptr : it->second.Get();
}

void PoolManager::Destroy(const std::string& name) {
    if (SpawnPool* pool = Get(name)) GameObject::DestroyImmediate(pool->gameObject());
    pools().erase(name);
}

}  // namespace Quorvane
