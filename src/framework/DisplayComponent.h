#pragma once
// Base of the framework's visible components: Show/Hide switch the object on and off,
// QuorvaneAwake/QuorvaneOnDestroy are the set-up and tear-down hooks. NodeComponent
// adds depth control on the object's transform.
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Quorvane {

class DisplayComponent : public Component {
public:
    virtual void QuorvaneAwake() {}
    virtual void QuorvaneOnDestroy() {}
    virtual void Show() {
        if (gameObject()) gameObject()->SetActive(true);
    }
    virtual void Hide() {
        if (gameObject()) gameObject()->SetActive(false);
    }
    bool IsShowInHierachy() const { return gameObject() && gameObject()->activeInHierarchy(); }
    bool IsShowSelf() const { return gameObject() && gameObject()->activeSelf(); }

protected:
    void Awake() override { QuorvaneAwake(); }
    void OnDestroy() override { QuorvaneOnDestroy(); }
};

class NodeComponent : public DisplayComponent {
public:
    // The object's transform node, fetched again when missing.
    GameObject* trans() {
        if (!trans_) trans_ = gameObject();
        return trans_.Get();
    }
    virtual void SetLocalZ(float z) {
        if (GameObject* t = trans()) {
            Vec3 p = t->localPosition();
            t->SetLocalPosition({p.x, p.y, z});
        }
    }
    virtual void SetZ(int z) {
        if (GameObject* t = trans()) {
            Vec3 p = t->position();
            t->SetPosition({p.x, p.y, static_cast<float>(z)});
        }
    }

private:
    Handle<GameObject> trans_;
};

}  // namespace Quorvane
