#pragma once
// Every engine object that the game may refer to across frames (scene objects and
// their components) derives from Object and is reached through a Handle, which reads
// as null once the object is destroyed. Ids are generation-checked slots of one engine's
// registry, and name that engine, so a handle never resolves to a different object that
// happens to reuse the memory or the slot, nor to an object of another engine.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Quorvane {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    uint32_t engine = 0;  // the serial of the engine whose registry holds the slot; 0: none
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return index == 0; }
};

class Object;

// The slots of one engine's objects. Slot 0 stays empty so that a default id is null.
struct ObjectRegistry {
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        // Routines this generation of the object owns that the scheduler still lists, so that
        // stopping the routines of an object that owns none costs nothing.
        uint32_t ownedRoutines = 0;
    };
    uint32_t serial = 0;
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeSlots;
    std::size_t live = 0;

    Object* Find(ObjectId id) const {
        if (id.index >= slots.size()) return nullptr;
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // The slot of a live id, or nullptr.
    Slot* SlotOf(ObjectId id) {
        if (id.engine != serial || id.index == 0 || id.index >= slots.size()) return nullptr;
        Slot& slot = slots[id.index];
        return slot.generation == id.generation ? &slot : nullptr;
    }
};

namespace detail {
// This thread's current engine's registry (an empty one while there is no engine).
extern thread_local constinit ObjectRegistry* g_registry;
// The registry of the live engine with this serial, or nullptr.
ObjectRegistry* RegistryOf(uint32_t engine);
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // The live object for an id, or nullptr once it is gone.
    static Object* Resolve(ObjectId id) {
        ObjectRegistry* r = detail::g_registry;
        if (r->serial != id.engine) [[unlikely]] {
            if (id.engine == 0) return nullptr;  // a null handle: no engine to look for
            r = detail::RegistryOf(id.engine);
            if (!r) return nullptr;
        }
        return r->Find(id);
    }
    // Objects alive in the current engine.
    static std::size_t LiveCount();

private:
    friend struct EngineAccess;
    // Gives the object a new generation: every handle to it made so far reads null, as if
    // it had been destroyed (a pooled object put back is gone to the game).
    void Renew();

    ObjectRegistry* registry_;
    ObjectId id_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* object) : id_(object ? object->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : id_(other.id()) {}

    T* Get() const {
        if constexpr (std::is_same_v<T, Object>) {
            return Object::Resolve(id_);
        } else {
            return static_cast<T*>(Object::Resolve(id_));
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace Quorvane
