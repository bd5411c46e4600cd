#include "engine/Component.h"

#include "engine/GameObject.h"

namespace Quorvane {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Routines::StartOwned(std::move(routine), id());
}

void Component::StopAllRoutines() {
    Routines::StopOwnedBy(id());
}

}  // namespace Quorvane
