// Small value helpers for world positions: a copy of a vector with one or two components
// replaced, and a 2D point laid on the ground plane. The argument is never changed.
#pragma once

#include "platform/math/Math.h"

struct Vec3Extensions {
    static Vec3 WithX(Vec3 v, float x);
    static Vec3 WithY(Vec3 v, float y);
    static Vec3 WithZ(Vec3 v, float z);
    static Vec3 WithXY(Vec3 v, float x, float y);
    static Vec3 WithYZ(Vec3 v, float y, float z);
    static Vec3 WithZX(Vec3 v, float z, float x);
    // (xy.x, 0, xy.y)
    static Vec3 ToXZ(Vec2 xy);
};
