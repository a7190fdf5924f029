// Things drawn in depth order on the lane: lower on the screen covers higher up. The order
// of a sprite at height y is (y × 10) × (−16), each product in single precision, truncated
// toward zero (y = 1 gives −160, y = −2.5 gives 400).
#pragma once

#include <cmath>
#include <cstdint>

class ISortable {
public:
    virtual ~ISortable() = default;
    virtual void SetSort() = 0;

    static int32_t SortingOrderAt(float y) {
        const float scaled = y * 10.0f;
        const float order = scaled * -16.0f;
        // Heights far off the lane would not fit an order; they stay at its ends.
        if (!(order > -2147483520.0f)) return order != order ? 0 : INT32_MIN;
        if (order >= 2147483520.0f) return INT32_MAX;
        return static_cast<int32_t>(order);
    }
};
