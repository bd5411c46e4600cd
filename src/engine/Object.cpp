/*
 * Keeps the slot bookkeeping that lets handles notice a destroyed object. The constructor claims a
 * slot in the current engine's registry, the destructor frees it under a new generation, and Renew
 * changes the generation while the object lives on.
 */
#include "engine/Object.h"

#include "engine/Assert.h"
#include "engine/Engine.h"

namespace Quorvane {
namespace detail {
namespace {
ObjectRegistry g_noEngine;  // serial 0: resolves nothing
}  // namespace
// Starts at the empty registry rather than null, so Resolve and LiveCount can follow it without a
// check.
thread_local constinit ObjectRegistry* g_registry = &g_noEngine;

ObjectRegistry* RegistryOf(uint32_t engine) {
    EngineInstance* instance = Engine::Find(engine);
    return instance ? &instance->registry() : nullptr;
}
}  // namespace detail

// The registry is remembered, so the destructor frees the slot where it was taken, whichever
// engine is current by then.
Object::Object() : registry_(&Engine::current().registry()) {
    ObjectRegistry& r = *registry_;
    uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(ObjectRegistry::Slot{});
    }
    QUORVANE_ASSERT(r.slots[index].object == nullptr, "a new object takes a free slot");
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation, r.serial};
    ++r.live;
}

Object::~Object() {
    ObjectRegistry& r = *registry_;
    ObjectRegistry::Slot& slot = r.slots[id_.index];
    QUORVANE_ASSERT(slot.object == this && slot.generation == id_.generation,
                    "a live object's slot holds it, in the generation its id names");
    slot.object = nullptr;
    // An id {5, 1} stops matching once slot 5 moves to generation 2, even after a new object takes
    // the slot.
    ++slot.generation;
    slot.ownedRoutines = 0;
    r.freeSlots.push_back(id_.index);
    --r.live;
}

void Object::Renew() {
    ObjectRegistry::Slot& slot = registry_->slots[id_.index];
    QUORVANE_ASSERT(slot.object == this && slot.generation == id_.generation,
                    "only a live object takes a new generation, from the one its id names");
    ++slot.generation;
    slot.ownedRoutines = 0;  // the routines of the old generation end as their owner's did
    id_.generation = slot.generation;
}

std::size_t Object::LiveCount() {
    return detail::g_registry->live;
}

}  // namespace Quorvane
