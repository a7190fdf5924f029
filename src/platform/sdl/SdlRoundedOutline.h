// Draws a rounded outline (the focus ring) with SDL's geometry call: three bands between
// rounded rectangles that share their corner centres, so the band keeps its width around the
// corners: an edge, the ring's colour, an edge. The vertices live in fixed arrays: drawing
// allocates nothing.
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
    // The band between the contours `outerInset` and `innerInset` pixels inside the area.
    void Band(SDL_Renderer* renderer, const SDL_FRect& area, float radius, float outerInset, float innerInset,
              const Rgba& color);

    std::array<SDL_Vertex, 2 * CONTOUR_POINTS> vertices{};
    std::array<int, 6 * CONTOUR_POINTS> indices{};
};
