#include "engine/Object.h"

#include <vector>

namespace Quorvane {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 stays empty so that a default ObjectId is null.
struct Registry {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeSlots;
    std::size_t live = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    Registry& r = registry();
    uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = registry();
    Slot& slot = r.slots[id_.index];
    slot.object = nullptr;
    ++slot.generation;
    r.freeSlots.push_back(id_.index);
    --r.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    Registry& r = registry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() {
    return registry().live;
}

}  // namespace Quorvane
