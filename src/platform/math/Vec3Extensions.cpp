/*
 * Each helper builds a new vector from its by-value argument, so calls can be nested.
 */
#include "platform/math/Vec3Extensions.h"

Vec3 Vec3Extensions::WithX(Vec3 v, float x) { return {x, v.y, v.z}; }
Vec3 Vec3Extensions::WithY(Vec3 v, float y) { return {v.x, y, v.z}; }
Vec3 Vec3Extensions::WithZ(Vec3 v, float z) { return {v.x, v.y, z}; }
Vec3 Vec3Extensions::WithXY(Vec3 v, float x, float y) { return {x, y, v.z}; }
Vec3 Vec3Extensions::WithYZ(Vec3 v, float y, float z) { return {v.x, y, z}; }
// z comes first: WithZX({1, 2, 3}, 9, 7) gives {7, 2, 9}.
Vec3 Vec3Extensions::WithZX(Vec3 v, float z, float x) { return {x, v.y, z}; }
Vec3 Vec3Extensions::ToXZ(Vec2 xy) { return {xy.x, 0, xy.y}; }
