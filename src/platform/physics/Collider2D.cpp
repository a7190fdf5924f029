/*
 * Places a collider's local shape in the world and tests two placed shapes for contact. WorldShape
 * computes its result from the transform on every call, so a moved or rescaled object needs no
 * notification. Enabling and disabling only register the collider with the engine's physics and
 * remove it.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Physics2D.h"

bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b) {
    using Kind = ColliderShape::Kind;
    if (a.kind == Kind::Box && b.kind == Kind::Box)
        return std::abs(a.centre.x - b.centre.x) <= a.halfSize.x + b.halfSize.x &&
               std::abs(a.centre.y - b.centre.y) <= a.halfSize.y + b.halfSize.y;
    if (a.kind == Kind::Circle && b.kind == Kind::Circle) {
        const Vec2 d = a.centre - b.centre;
        const float reach = a.radius + b.radius;
        // Comparing squares avoids a root and is valid because WorldShape makes radii
        // non-negative.
        return d.x * d.x + d.y * d.y <= reach * reach;
    }
    const ColliderShape& box = a.kind == Kind::Box ? a : b;
    const ColliderShape& circle = a.kind == Kind::Box ? b : a;
    // The box's point nearest to the circle's centre.
    const Vec2 nearest{std::clamp(circle.centre.x, box.centre.x - box.halfSize.x, box.centre.x + box.halfSize.x),
                       std::clamp(circle.centre.y, box.centre.y - box.halfSize.y, box.centre.y + box.halfSize.y)};
    // Zero when the circle's centre is inside the box, so that always overlaps.
    const Vec2 d = circle.centre - nearest;
    return d.x * d.x + d.y * d.y <= circle.radius * circle.radius;
}

ColliderShape Collider2D::WorldShape() const {
    const Transform& transform = GetTransform();
    const Vec3 position = transform.Position();
    const Vec3 scale = transform.LossyScale();
    const Vec2 absScale{std::abs(scale.x), std::abs(scale.y)};
    ColliderShape shape = LocalShape();
    // The signed scale mirrors the offset: offset 1 at scale -2 lands 2 units to the left.
    shape.centre = Vec2{position.x + offset.x * scale.x, position.y + offset.y * scale.y};
    // Half sizes must not be negative, or std::clamp in ShapesOverlap would get its bounds
    // reversed.
    shape.halfSize = Vec2{std::abs(shape.halfSize.x) * absScale.x, std::abs(shape.halfSize.y) * absScale.y};
    shape.radius = std::abs(shape.radius) * std::max(absScale.x, absScale.y);
    return shape;
}

const std::string& Collider2D::Tag() const { return GetGameObject().tag; }

void Collider2D::OnEnable() { GetEngine().Physics().Register(*this); }

void Collider2D::OnDisable() { GetEngine().Physics().Unregister(*this); }
