#pragma once
// Every engine object that the game may refer to across frames (scene objects and
// their components) derives from Object and is reached through a Handle, which reads
// as null once the object is destroyed. Ids are generation-checked slots, so a handle
// never resolves to a different object that happens to reuse the memory or the slot.
#include <cstdint>
#include <type_traits>

namespace Quorvane {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return index == 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // The live object for an id, or nullptr once it is gone.
    static Object* Resolve(ObjectId id);
    static std::size_t LiveCount();

private:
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
