// Placement of a game object: local position, rotation about z (degrees) and scale, under
// an optional parent. World values are derived from the parent chain.
#pragma once

#include <vector>

#include "platform/math/Math.h"

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition{};
    float localRotation = 0;  // degrees, counter-clockwise about z
    Vec3 localScale{1, 1, 1};

    GameObject& GetGameObject() const { return *owner; }
    Transform* Parent() const { return parent; }
    const std::vector<Transform*>& Children() const { return children; }

    // Moves this transform under `newParent` (or to the top with nullptr). With
    // `worldPositionStays` the world position is kept; otherwise the local values are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& other) const;

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    Vec3 LossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    friend class Engine;
    GameObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};
