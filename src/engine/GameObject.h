#pragma once
// The scene tree. A GameObject has a name, a parent, ordered children, components, its own
// active flag and a 2D transform (with a z for layering, a rotation about the screen axis
// and one about the local vertical axis, which shows as a horizontal squash).
//
// Ownership: a parent owns its children and components; a scene owns its root objects.
// Keep Handle<GameObject> across frames, never GameObject*.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Quorvane {

class Scene;

enum HideFlags : uint32_t { HideNone = 0, HideInHierarchy = 1, DontSave = 2 };

class GameObject : public Object {
public:
    ~GameObject() override;

    // Creates an object under a parent, or as a root of the scene being built (or the
    // active scene). Active by default.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    // Queues the object (and its subtree) for destruction at the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Destroys at once. Routines of the subtree end; running ones end at their next wait.
    static void DestroyImmediate(GameObject* object);
    static void DestroyImmediate(Component* component);
    // Moves a root object to the scene that survives scene switches.
    static void DontDestroyOnLoad(GameObject* object);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    uint32_t hideFlags = HideNone;
    int layer = 0;  // cameras draw the objects whose layer bit is in their culling mask

    // --- hierarchy
    GameObject* parent() const { return parent_; }
    Scene* scene() const;
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const { return children_[index].get(); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A child by name, or a path of names separated by '/'.
    GameObject* Find(const std::string& path) const;
    bool IsChildOf(const GameObject* ancestor) const;
    bool isDestroying() const { return destroyPending_; }

    // --- activation
    bool activeSelf() const { return activeSelf_; }
    // Kept up to date as activity and parents change, so asking costs nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- freezing
    // A frozen object and its subtree stand still while staying on screen: no updates, no
    // routine is resumed and no tween on them steps, and the waits of their routines count no
    // time. Thawing carries on exactly where they stood, so a frozen span leaves no trace in
    // what they do afterwards. Drawing and pointer hits are not affected.
    bool frozenSelf() const { return frozenSelf_; }
    void SetFrozen(bool frozen);
    // Frozen itself or under a frozen ancestor. Every update, routine and tween of a frame asks,
    // so while nothing is frozen (nearly always) it answers without walking up the tree.
    bool frozenInHierarchy() const;

    // --- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // --- routines owned by the object (see Component::StartRoutine)
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // --- transform
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    float localRotationZ() const { return rotationZ_; }  // degrees, counter-clockwise
    void SetLocalRotationZ(float degrees) { rotationZ_ = degrees; }
    float localRotationY() const { return rotationY_; }  // degrees about the local vertical axis
    void SetLocalRotationY(float degrees) { rotationY_ = degrees; }

    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    float rotationZ() const;  // world
    Vec2 lossyScale() const;  // world scale including the squash of the vertical-axis rotation
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend struct EngineAccess;
    // The object's place in the world: lossyScale, rotationZ and position together.
    struct WorldFrame {
        Vec2 scale;
        float rotation;
        Vec3 origin;
    };
    WorldFrame worldFrame() const;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void PropagateActivation(bool nowActive);
    void RunDestroyHooks();
    // Adds to the frame work of this object and of every ancestor.
    void AddFrameWork(int delta);
    std::unique_ptr<GameObject> DetachFromOwner();
    std::vector<std::unique_ptr<GameObject>>& OwnerList();

    std::string name_;
    GameObject* parent_ = nullptr;
    Scene* rootScene_ = nullptr;  // set on root objects only
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool frozenSelf_ = false;
    // Components of this subtree that the frame still has to call (see Component::NeedsFrame):
    // the frame walks only the subtrees where it is not 0.
    uint32_t frameWork_ = 0;
    Vec3 localPosition_;
    Vec3 localScale_{1, 1, 1};
    float rotationZ_ = 0;
    float rotationY_ = 0;
};

}  // namespace Quorvane
