/*
 * Handles enabling and routine ownership for components. Routines are started and stopped under
 * the component's id.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Quorvane {

Component::~Component() = default;

void Component::Update() {
    // An override that calls this base version clears the flag too.
    hasUpdate_ = false;
}

void Component::LateUpdate() {
    hasLateUpdate_ = false;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    EngineAccess::TreeChanged();
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled && !enabledCalled_) {
        // Set before the hook runs, so a SetEnabled call from inside it still pairs OnEnable with
        // OnDisable.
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
