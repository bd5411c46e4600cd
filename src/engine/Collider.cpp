/*
 * Answers which box colliders lie under a world point. Enabled colliders are kept in a list on the
 * current engine, in order of enabling, and both queries walk it, testing each box in its own
 * object's local space.
 */
#include "engine/Collider.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Quorvane {
namespace {
struct ColliderList {
    std::vector<Handle<BoxCollider2D>> list;
};
std::vector<Handle<BoxCollider2D>>& colliders() {
    return Engine::current().Part<ColliderList>().list;
}
}  // namespace

bool BoxCollider2D::ContainsWorldPoint(Vec2 world) const {
    const Vec3 local = gameObject()->InverseTransformPoint(Vec3{world.x, world.y, 0});
    // The edges count as inside: size 1 with no offset covers -0.5 to 0.5.
    return local.x >= offset.x - size.x / 2 && local.x <= offset.x + size.x / 2 &&
           local.y >= offset.y - size.y / 2 && local.y <= offset.y + size.y / 2;
}

void BoxCollider2D::OnEnable() {
    auto& list = colliders();
    std::erase_if(list, [](const Handle<BoxCollider2D>& h) { return !h; });
    list.push_back(this);
}

void BoxCollider2D::OnDisable() {
    std::erase_if(colliders(), [this](const Handle<BoxCollider2D>& h) { return !h || h.Get() == this; });
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world) {
    BoxCollider2D* best = nullptr;
    float bestZ = 0;
    for (auto& h : colliders()) {
        BoxCollider2D* c = h.Get();
        if (!c || !c->isActiveAndEnabled() || !c->ContainsWorldPoint(world)) continue;
        const float z = c->gameObject()->position().z;
        // A smaller z replaces the best so far, and the = gives a tie to the collider enabled
        // later.
        if (!best || z <= bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

void Physics2D::OverlapPointAll(Vec2 world, std::vector<BoxCollider2D*>& out) {
    // Results come in order of enabling, not sorted by z.
    out.clear();
    for (auto& h : colliders())
        if (BoxCollider2D* c = h.Get(); c && c->isActiveAndEnabled() && c->ContainsWorldPoint(world))
            out.push_back(c);
}

}  // namespace Quorvane
