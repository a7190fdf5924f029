/*
 * Narrows one distance interval axis by axis: the ray is in the box only where it is between both
 * faces on every axis.
 */
#include "platform/math/Ray.h"

#include <algorithm>
#include <limits>

std::optional<float> Ray::EntryDistance(const Bounds& box) const {
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const Vec3 lo = box.Min();
    const Vec3 hi = box.Max();
    const float min[3] = {lo.x, lo.y, lo.z};
    const float max[3] = {hi.x, hi.y, hi.z};
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    bool crossed = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0) {
            if (o[axis] < min[axis] || o[axis] > max[axis]) return std::nullopt;
            continue;
        }
        const float a = (min[axis] - o[axis]) / d[axis];
        const float b = (max[axis] - o[axis]) / d[axis];
        // Sorting a and b makes the direction's sign irrelevant. From x = 0 towards +x, a box from
        // 2 to 4 gives 2 and 4.
        entry = std::max(entry, std::min(a, b));
        exit = std::min(exit, std::max(a, b));
        crossed = true;
    }
    if (!crossed) return 0.0f;  // no direction: the ray stays where it starts, inside the box
    if (entry > exit || exit < 0) return std::nullopt;
    // Negative when the origin is already inside.
    return entry;
}
