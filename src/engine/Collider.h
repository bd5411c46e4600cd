#pragma once
// Box colliders and the 2D point query that finds the object under a touch.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Quorvane {

class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};  // design units, before the object's scale
    Vec2 offset;
    bool ContainsWorldPoint(Vec2 world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class Physics2D {
public:
    // The enabled collider on an active object that contains the point; when several do,
    // the one nearest the camera (smallest z), then the most recently enabled.
    static BoxCollider2D* OverlapPoint(Vec2 world);
    static void OverlapPointAll(Vec2 world, std::vector<BoxCollider2D*>& out);
};

}  // namespace Quorvane
