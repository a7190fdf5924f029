// A ray in the world: an origin and a direction of unit length (or zero), and where it
// enters a box (the view) by the slab method.
#pragma once

#include <optional>

#include "platform/math/Bounds.h"
#include "platform/math/Math.h"

struct Ray {
    Vec3 origin;
    Vec3 direction;

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }

    // The distance along the ray at which it enters `box`, or nullopt when it misses. An
    // axis the direction does not move along only tests that the origin lies between the
    // box's two faces on it; with a zero direction an origin inside the box gives 0.
    std::optional<float> EntryDistance(const Bounds& box) const;
};
