#pragma once
// A callback that may be bound to a scene object: once that object is destroyed the callback
// is skipped instead of reaching into it.
#include <functional>

#include "engine/Object.h"

namespace Quorvane {

template <class... Args>
class BoundCallback {
public:
    BoundCallback() = default;
    BoundCallback(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    BoundCallback(F fn) : fn_(std::move(fn)) {}
    // Called only while `target` lives.
    template <class F>
    BoundCallback(const Object* target, F fn) : fn_(std::move(fn)), target_(target ? target->id() : ObjectId{}),
                                                bound_(true) {}

    bool empty() const { return !fn_; }
    // Set, and not bound to an object that has since been destroyed.
    bool IsCallable() const { return fn_ && (!bound_ || Object::Resolve(target_) != nullptr); }
    void operator()(Args... args) const { fn_(std::forward<Args>(args)...); }

private:
    std::function<void(Args...)> fn_;
    ObjectId target_;
    bool bound_ = false;
};

}  // namespace Quorvane
