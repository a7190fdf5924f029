// The size of the area the game draws into, in pixels. The backend sets it every frame
// (a window's drawable size, or the size given for a headless or screenshot run); a
// minimised window may report 0 × 0 for a while, which fitting code must survive.
#pragma once

#include <cstdint>

struct Screen {
    int32_t width = 1600;
    int32_t height = 740;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
};
