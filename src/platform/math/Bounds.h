// An axis-aligned box in the world, by centre and size: what the camera shows, handed to the
// decorations so they know where the screen ends.
#pragma once

#include "platform/math/Math.h"

struct Bounds {
    Vec3 center;
    Vec3 size;

    Vec3 Extents() const { return size * 0.5f; }
    Vec3 Min() const { return center - Extents(); }
    Vec3 Max() const { return center + Extents(); }
    bool operator==(const Bounds&) const = default;
};
