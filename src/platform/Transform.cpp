/*
 * Converts points between a transform's local space and the world by walking the parent chain, and
 * relinks that chain. Nothing is cached, so a changed local value shows in the next world query.
 * SetParent keeps both ends of each link in step and refuses cycles, on which the recursive walks
 * would not end.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // Both values must be read under the old parent: the engine is told the earlier active state,
    // and the world position is converted back under the new parent. Local rotation and scale stay
    // as they are.
    const bool wasActive = owner->ActiveInHierarchy();
    const Vec3 world = Position();
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) SetPosition(world);
    owner->GetEngine().OnHierarchyActiveChanged(*owner, wasActive);
}

// A transform counts as its own child here.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move: with scale 2, rotation 90 and position (5, 0), the point (1,
    // 0) becomes (2, 0), (0, 2) and finally (5, 2). InverseTransformPoint undoes these steps in
    // reverse, outermost parent first.
    const Vec3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    const Vec3 mine = Rotate(scaled, localRotation) + localPosition;
    return parent ? parent->TransformPoint(mine) : mine;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    const Vec3 unrotated = Rotate(inParent - localPosition, -localRotation);
    // A zero scale flattens the axis, so no original value can be recovered; 0 stands in.
    const auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y), safeDiv(unrotated.z, localScale.z)};
}

Vec3 Transform::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) { localPosition = parent ? parent->InverseTransformPoint(world) : world; }

float Transform::Rotation() const { return parent ? parent->Rotation() + localRotation : localRotation; }

Vec3 Transform::LossyScale() const {
    if (!parent) return localScale;
    const Vec3 p = parent->LossyScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}
