// The base of the trigger colliders (BoxCollider2D, CircleCollider2D): a shape on a game
// object, tested against the other colliders after movement each frame (step 4). When two
// of them begin to overlap and at least one is a trigger, OnTriggerEnter2D is delivered to the
// components of both objects (see Physics2D). The object's tag says what was touched.
//
// Shapes follow the transform's world position and scale (the offset and the size scale with
// it); boxes stay axis-aligned, the rotation is not applied. Shapes are closed: colliders whose
// edges just touch overlap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/math/Math.h"

// A collider's shape in world units, as the contact test sees it this frame.
struct ColliderShape {
    enum class Kind : uint8_t { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 centre{};
    Vec2 halfSize{};   // boxes
    float radius = 0;  // circles

    Vec2 Min() const { return kind == Kind::Box ? centre - halfSize : centre - Vec2{radius, radius}; }
    Vec2 Max() const { return kind == Kind::Box ? centre + halfSize : centre + Vec2{radius, radius}; }
};

// Closed shapes: touching counts.
bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b);

class Collider2D : public Component {
public:
    Vec2 offset{};           // from the object's position, in its local units
    bool isTrigger = false;  // contacts are delivered when at least one of the two is a trigger

    ColliderShape WorldShape() const;
    // Whether the two shapes overlap where they are now (whatever their active state).
    bool Overlaps(const Collider2D& other) const { return ShapesOverlap(WorldShape(), other.WorldShape()); }

    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const { return Tag() == tag; }
    // Increases with every collider made; contacts are delivered in this order.
    uint64_t CreationOrder() const { return creationOrder; }

    // They put the collider in the contact tests and take it out; a subclass that overrides
    // them calls them.
    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider2D(ColliderShape::Kind kind) : kind(kind) {}
    virtual ColliderShape LocalShape() const = 0;

private:
    friend class Physics2D;
    static inline thread_local uint64_t nextCreationOrder = 1;

    ColliderShape::Kind kind;
    uint64_t creationOrder = nextCreationOrder++;
    int registryIndex = -1;
};
