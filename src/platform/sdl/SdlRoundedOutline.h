// Draws a rounded outline (the focus ring) with SDL's geometry call: bands between rounded
// rectangles that share their corner centres, so each band keeps its width around the
// corners: an edge, the ring's colour, an edge, with a pixel's fade to clear outside and
// inside, which smooths the curves SDL's geometry draws without anti-aliasing. The vertices
// live in fixed arrays: drawing allocates nothing.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>

#include "platform/ui/FocusNavigator.h"

class SdlRoundedOutline {
public:
    static constexpr int CORNER_SEGMENTS = 12;
    static constexpr std::size_t CONTOUR_POINTS = 4 * (CORNER_SEGMENTS + 1);

    // `screenHeight`: the target's height in pixels (the ring's area has its origin at the
    // bottom-left).
    void Draw(SDL_Renderer* renderer, const FocusRing& ring, float screenHeight);

private:
    // The band between the contours `outerInset` and `innerInset` pixels inside the area,
    // shaded from `outer` to `inner` across it.
    void Band(SDL_Renderer* renderer, const SDL_FRect& area, float radius, float outerInset, float innerInset,
              const Rgba& outer, const Rgba& inner);

    std::array<SDL_Vertex, 2 * CONTOUR_POINTS> vertices{};
    std::array<int, 6 * CONTOUR_POINTS> indices{};
};
