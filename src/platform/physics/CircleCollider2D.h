// A circle trigger collider (slimes): radius and offset in the object's local units; the
// radius scales with the larger of the object's x and y scale. See Collider2D.
#pragma once

#include "platform/physics/Collider2D.h"

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(ColliderShape::Kind::Circle) {}
    explicit CircleCollider2D(float radius, Vec2 offset = {}, bool isTrigger = false)
        : Collider2D(ColliderShape::Kind::Circle), radius(radius) {
        this->offset = offset;
        this->isTrigger = isTrigger;
    }

    float radius = 0.5f;

protected:
    ColliderShape LocalShape() const override {
        ColliderShape shape;
        shape.kind = ColliderShape::Kind::Circle;
        shape.radius = radius;
        return shape;
    }
};
