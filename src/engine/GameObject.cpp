/*
 * Holds the scene tree together: an object is owned by its parent's child list or, without a
 * parent, by its scene's root list, and moves when its unique_ptr passes from one list to another.
 * Activity changes go through PropagateActivation, which runs the component hooks; Destroy only
 * queues, while DestroyImmediate switches the object off, runs the destroy hooks and then frees
 * it. Hooks may change the tree, so the walks go over lists of handles taken beforehand. The
 * frameWork_ counts and TreeChanged tell the frame loop which components to visit. World position,
 * rotation and scale are not stored but worked out from the local values along the parent chain.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Assert.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace Quorvane {
namespace {

// The subtree below (and including) an object whose activity follows the object's,
// as handles, so that hooks may change the tree while we walk the list.
void CollectFollowers(GameObject* object, std::vector<Handle<GameObject>>& out) {
    // A parent comes before its children in the list. A child that is switched off itself is left
    // out with everything under it, since it stays inactive whatever happens above.
    out.push_back(object);
    for (auto& child : object->children())
        if (child->activeSelf()) CollectFollowers(child.get(), out);
}

// Inactive children are included here, unlike in CollectFollowers: destruction takes them too.
void CollectSubtree(GameObject* object, std::vector<Handle<GameObject>>& out) {
    out.push_back(object);
    for (auto& child : object->children()) CollectSubtree(child.get(), out);
}

}  // namespace

// In the tree an object has either a parent or a root scene. Between DetachFromOwner and the next
// attachment it has neither, and this must not be called then.
std::vector<std::unique_ptr<GameObject>>& GameObject::OwnerList() {
    return parent_ ? parent_->children_ : rootScene_->roots_;
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

namespace {
// Objects frozen themselves, on this thread's engines.
thread_local int t_frozenObjects = 0;
}  // namespace

GameObject::~GameObject() {
    // An object that dies frozen has to leave the count, or frozenInHierarchy would lose its early
    // exit on this thread for good.
    if (frozenSelf_) --t_frozenObjects;
    // Children first, then components, each unregistering its handle as it goes.
    children_.clear();
    components_.clear();
}

// The list it is put in owns the new object; the returned pointer is only borrowed. With no
// components yet, it adds nothing to its ancestors' frameWork_ and needs no TreeChanged: Attach
// sees to both.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
    QUORVANE_ASSERT(!parent || Handle<GameObject>(parent), "a child is made under a live parent");
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        Scene& scene = SceneManager::SceneForNewObjects();
        raw->rootScene_ = &scene;
        scene.roots_.push_back(std::move(object));
    }
    return raw;
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->rootScene_;
}

// The object stays alive and in the tree until the engine empties its destroy queue at the end of
// the frame. The pending flag keeps it from being queued twice.
void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    Engine::QueueDestroy(object);
}

// There is no pending flag for components. One queued twice is destroyed once, because its second
// handle is empty by then.
void GameObject::Destroy(Component* component) {
    if (component) Engine::QueueDestroy(component);
}

// The caller must keep the returned pointer, or the object dies with it. Null means it was not in
// its owner's list.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = OwnerList();
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    // Must come before parent_ is cleared. A subtree with 3 components still to visit takes 3 from
    // every former ancestor; the object keeps its own count, so SetParent can add the same 3 to
    // the new ones.
    if (parent_ && frameWork_ != 0) parent_->AddFrameWork(-static_cast<int>(frameWork_));
    EngineAccess::TreeChanged();
    parent_ = nullptr;
    rootScene_ = nullptr;
    return self;
}

void GameObject::RunDestroyHooks() {
    std::vector<Handle<GameObject>> subtree;
    CollectSubtree(this, subtree);
    for (auto& h : subtree) {
        GameObject* object = h.Get();
        if (!object) continue;
        // Set before the hooks, so that a Destroy call made by one of them on this object queues
        // nothing.
        object->destroyPending_ = true;
        Routines::StopOwnedBy(object->id());
        std::vector<Handle<Component>> components;
        for (auto& c : object->components_) components.push_back(c.get());
        for (auto& ch : components) {
            Component* c = ch.Get();
            if (!c) continue;
            Routines::StopOwnedBy(c->id());
            if (c->awoken_) {
                // Cleared before the call, so a hook that destroys its own component again does
                // not get a second OnDestroy. A component that never awoke gets none.
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
    }
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (!object) return;
    Handle<GameObject> handle(object);
    if (object->activeInHierarchy()) {
        object->activeSelf_ = false;  // so that OnDisable sees the object leaving the hierarchy
        object->PropagateActivation(false);
    }
    // An OnDisable hook may already have destroyed the object, and OnDestroy may do so below; the
    // raw pointer is used again only while the handle is live.
    if (!handle) return;
    object->RunDestroyHooks();
    if (!handle) return;
    // Taken out of the owner's list first, so that the list does not hold the object while its
    // children and components are being freed.
    std::unique_ptr<GameObject> owned = object->DetachFromOwner();
    owned.reset();
}

void GameObject::DestroyImmediate(Component* component) {
    if (!component) return;
    GameObject* owner = component->gameObject();
    Handle<Component> h(component);
    // OnDisable runs only if OnEnable did, and before OnDestroy. Each flag is cleared ahead of its
    // hook, so a nested call does not run the hook twice.
    if (component->enabledCalled_) {
        component->enabledCalled_ = false;
        component->OnDisable();
    }
    if (!h) return;
    Routines::StopOwnedBy(component->id());
    if (component->awoken_) {
        component->awoken_ = false;
        component->OnDestroy();
    }
    if (!h || !owner) return;
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [component](auto& p) { return p.get() == component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
    // A component with nothing left to do for the frame was already taken off the count by
    // EngineAccess::Settle; subtracting it again would make the count wrong.
    if (doomed->NeedsFrame()) owner->AddFrameWork(-1);
    EngineAccess::TreeChanged();
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The whole tree moves, not just this object: a child cannot change scene without its root. No
    // hooks run, since nobody's activity changes.
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    Scene& persistent = SceneManager::PersistentScene();
    if (root->rootScene_ == &persistent) return;
    std::unique_ptr<GameObject> owned = root->DetachFromOwner();
    if (!owned) return;
    owned->rootScene_ = &persistent;
    persistent.roots_.push_back(std::move(owned));
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ && (newParent || rootScene_)) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Activity, position and scene are read before detaching, because position() and scene()
    // follow parent_ and rootScene_, which DetachFromOwner clears.
    const bool wasActive = activeInHierarchy();
    const Vec3 world = position();
    Scene* targetScene = newParent ? nullptr : scene();
    std::unique_ptr<GameObject> owned = DetachFromOwner();
    if (!owned) return;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
        if (frameWork_ != 0) newParent->AddFrameWork(static_cast<int>(frameWork_));
    } else {
        if (!targetScene) targetScene = &SceneManager::SceneForNewObjects();
        rootScene_ = targetScene;
        targetScene->roots_.push_back(std::move(owned));
    }
    // Only the position is kept. Local rotation and scale stay as they were, so the object may
    // look turned or resized under the new parent.
    if (worldPositionStays) SetPosition(world);
    const bool nowActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Moving between two active parents runs no OnDisable or OnEnable; hooks run only when the
    // effective activity differs.
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

int GameObject::GetSiblingIndex() const {
    auto& list = const_cast<GameObject*>(this)->OwnerList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = OwnerList();
    int current = GetSiblingIndex();
    if (current < 0) return;
    // The index is the place in the finished list: moving A to 2 in A B C D gives B C A D. Values
    // out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
    EngineAccess::TreeChanged();
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(OwnerList().size()) - 1);
}

GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* node = this;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        // The first child with the name wins, active or not, and there is no turning back: for
        // "a/b", if the first "a" has no "b", the result is nullptr even when a second "a" has
        // one.
        for (auto& child : node->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        node = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(node == this ? nullptr : node);
}

// An object counts as a child of itself, so SetParent also refuses to put an object under itself.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = this; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

// Changes the count on this object and every ancestor. A count of zero lets EngineAccess::Collect
// skip the subtree, so whatever adds or removes a component that needs the frame has to pass
// through here.
void GameObject::AddFrameWork(int delta) {
    for (GameObject* p = this; p; p = p->parent_) {
        QUORVANE_ASSERT(delta >= 0 || p->frameWork_ >= static_cast<uint32_t>(-delta),
                        "an object's frame work counts what is under it, never less than nothing");
        p->frameWork_ = static_cast<uint32_t>(static_cast<int>(p->frameWork_) + delta);
    }
}

void GameObject::SetFrozen(bool frozen) {
    // Without this return a repeated call would count the object twice in t_frozenObjects.
    if (frozenSelf_ == frozen) return;
    frozenSelf_ = frozen;
    t_frozenObjects += frozen ? 1 : -1;
}

bool GameObject::frozenInHierarchy() const {
    // The frame loop asks this for each component before its update and late update; with nothing
    // frozen the walk up the parents is saved.
    if (t_frozenObjects == 0) return false;
    for (const GameObject* object = this; object; object = object->parent_)
        if (object->frozenSelf_) return true;
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    // Under an inactive parent only activeSelf_ changes; the hooks wait until the parent becomes
    // active and its propagation reaches this object.
    const bool nowActive = active && (!parent_ || parent_->activeInHierarchy_);
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

void GameObject::PropagateActivation(bool nowActive) {
    std::vector<Handle<GameObject>> followers;
    CollectFollowers(this, followers);
    // The whole subtree changes at once, before any hook runs: a hook sees every object of it
    // as it will be, as it would walking up the parents.
    for (auto& h : followers) h->activeInHierarchy_ = nowActive;
    EngineAccess::TreeChanged();
    for (auto& h : followers) {
        GameObject* object = h.Get();
        if (!object) continue;
        if (!nowActive) {
            // Routines end before any OnDisable of this object runs, both the object's own and
            // those of its components.
            Routines::StopOwnedBy(object->id());
            for (auto& c : object->components_) Routines::StopOwnedBy(c->id());
        }
        std::vector<Handle<Component>> components;
        for (auto& c : object->components_) components.push_back(c.get());
        for (auto& ch : components) {
            Component* c = ch.Get();
            if (!c || !h) continue;
            if (nowActive) {
                // An earlier hook may have switched the object off again; its remaining components
                // are then left for the next activation.
                if (!object->activeInHierarchy()) break;
                if (!c->awoken_) {
                    // Awake runs once in a component's life, even if the component is disabled;
                    // OnEnable waits for it to be enabled.
                    c->awoken_ = true;
                    c->Awake();
                }
                if (c->enabled_ && !c->enabledCalled_ && ch && object->activeInHierarchy()) {
                    c->enabledCalled_ = true;
                    c->OnEnable();
                }
            } else if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    // A new component has not started, so it counts as work for the frame at once.
    AddFrameWork(1);
    EngineAccess::TreeChanged();
    Handle<Component> h(raw);
    // On an inactive object Awake and OnEnable are left to PropagateActivation.
    if (!activeInHierarchy()) return;
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have destroyed the component, disabled it or switched the object off and on, in
    // which case OnEnable has already run.
    if (h && raw->enabled_ && !raw->enabledCalled_ && activeInHierarchy()) {
        raw->enabledCalled_ = true;
        raw->OnEnable();
    }
}

RoutineHandle GameObject::StartRoutine(Routine routine) {
    return Routines::StartOwned(std::move(routine), id());
}

// Stops only the routines started on the object itself; those its components started have other
// owner ids and go on.
void GameObject::StopAllRoutines() {
    Routines::StopOwnedBy(id());
}

namespace {

// Most objects are not turned: for an angle of zero these give what std::cos and std::sin do (1,
// and the zero with its sign) without working them out.
float CosOf(float radians) {
    return radians == 0 ? 1.0f : std::cos(radians);
}
float SinOf(float radians) {
    return radians == 0 ? radians : std::sin(radians);
}

// A local point through the frame of its parent.
Vec3 Through(Vec2 s, float rotation, Vec3 origin, Vec3 local) {
    // Scale first, then turn, then shift; z is only shifted. With scale (2, 2), rotation 90 and
    // origin (10, 0), the local point (3, 0) becomes (6, 0), then (0, 6), then (10, 6).
    const float r = rotation * kDegToRad;
    const float x = local.x * s.x, y = local.y * s.y;
    const float c = CosOf(r), sn = SinOf(r);
    return {origin.x + x * c - y * sn, origin.y + x * sn + y * c, origin.z + local.z};
}

}  // namespace

// Worked out from the root down, once per level: the same arithmetic, in the same order, as
// asking each parent for its scale, rotation and position in turn, without asking them again
// for every level below.
GameObject::WorldFrame GameObject::worldFrame() const {
    // The chain lives on the stack, hence the fixed length. For an object 40 levels deep it holds
    // the lowest 32, and a nested call works out the 8 above.
    constexpr int kDepth = 32;
    const GameObject* chain[kDepth];
    int n = 0;
    const GameObject* top = this;
    for (;;) {
        chain[n++] = top;
        if (!top->parent_ || n == kDepth) break;
        top = top->parent_;
    }
    WorldFrame f{};
    for (int i = n - 1; i >= 0; --i) {
        const GameObject& o = *chain[i];
        // A turn about y shows only as a narrower width: 60 degrees halves x, 180 mirrors it.
        const Vec2 own{o.localScale_.x * CosOf(o.rotationY_ * kDegToRad), o.localScale_.y};
        if (!o.parent_) {
            f = {own, o.rotationZ_, o.localPosition_};
            continue;
        }
        // Deeper than the chain: the frame above the top comes the long way.
        const WorldFrame above = i == n - 1 ? o.parent_->worldFrame() : f;
        // The position goes through the parent's frame alone, so an object's own scale and
        // rotation never move its origin, only what lies under it.
        f.origin = Through(above.scale, above.rotation, above.origin, o.localPosition_);
        f.scale = {above.scale.x * own.x, above.scale.y * own.y};
        f.rotation = above.rotation + o.rotationZ_;
    }
    return f;
}

Vec3 GameObject::position() const {
    return parent_ ? worldFrame().origin : localPosition_;
}

void GameObject::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// Angles are summed in degrees without wrapping: 350 under a parent at 20 gives 370.
float GameObject::rotationZ() const {
    return parent_ ? parent_->rotationZ() + rotationZ_ : rotationZ_;
}

Vec2 GameObject::lossyScale() const {
    Vec2 own{localScale_.x * CosOf(rotationY_ * kDegToRad), localScale_.y};
    if (!parent_) return own;
    Vec2 p = parent_->lossyScale();
    return {p.x * own.x, p.y * own.y};
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    const WorldFrame f = worldFrame();
    return Through(f.scale, f.rotation, f.origin, local);
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    const WorldFrame f = worldFrame();
    const Vec3 origin = f.origin;
    const Vec2 s = f.scale;
    // Undoes Through in reverse order: shift back, turn by the opposite angle, divide by the
    // scale. In the example there, (10, 6) gives (0, 6), then (6, 0), then (3, 0).
    const float r = -f.rotation * kDegToRad;
    const float dx = world.x - origin.x, dy = world.y - origin.y;
    const float c = CosOf(r), sn = SinOf(r);
    const float x = dx * c - dy * sn, y = dx * sn + dy * c;
    // An axis scaled to zero gives 0 instead of a division by zero, so SetPosition under such a
    // parent loses that coordinate.
    return {s.x != 0 ? x / s.x : 0, s.y != 0 ? y / s.y : 0, world.z - origin.z};
}

}  // namespace Quorvane
