// An axis-aligned box trigger collider (traps, the goal): size and offset in the object's
// local units. See Collider2D.
#pragma once

#include "platform/physics/Collider2D.h"

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(ColliderShape::Kind::Box) {}
    BoxCollider2D(Vec2 size, Vec2 offset = {}, bool isTrigger = false) : Collider2D(ColliderShape::Kind::Box), size(size) {
        this->offset = offset;
        this->isTrigger = isTrigger;
    }

    Vec2 size{1, 1};

protected:
    ColliderShape LocalShape() const override {
        ColliderShape shape;
        shape.kind = ColliderShape::Kind::Box;
        shape.halfSize = size * 0.5f;
        return shape;
    }
};
