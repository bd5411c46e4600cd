#pragma once
// Behaviour attached to a scene object. The hooks below are called by the engine only;
// each says when it runs. Components are owned by their GameObject.
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Quorvane {

class GameObject;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component: it ends when the component or its object
    // is destroyed, or when the object leaves the active hierarchy. The routine runs at
    // once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    Component() = default;

    // Once, the first time the object is active in the hierarchy with this component on it
    // (at once when added to an active object). Set-up that needs no other object's Start.
    virtual void Awake() {}
    // Each time the component becomes enabled while its object is active in the hierarchy.
    virtual void OnEnable() {}
    // Once, in the update phase of the first frame the component takes part in, before its
    // first Update.
    virtual void Start() {}
    // Every frame in the update phase while active and enabled. Time::deltaTime() is this
    // frame's game time. Objects created here take part from the next frame on.
    // (Not overridden, the frame stops visiting the component after its first call.)
    virtual void Update();
    // Every frame after routines and tweens have run. (The same.)
    virtual void LateUpdate();
    // When the component stops being enabled and active (disabled, deactivated, destroyed).
    virtual void OnDisable() {}
    // When the component or its object is destroyed, if Awake ran. Other objects may be
    // gone already; reach them through handles only.
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend struct EngineAccess;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    // Cleared by the default Update / LateUpdate: the component has none.
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    // The frame still has something to call on it (Start, Update or LateUpdate).
    bool NeedsFrame() const { return !started_ || hasUpdate_ || hasLateUpdate_; }
};

}  // namespace Quorvane
