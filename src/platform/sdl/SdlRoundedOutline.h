// Draws a rounded outline (the focus ring) with SDL's geometry call: bands between rounded
// rectangles that share their corner centres, so each band keeps its width around the
// corners: an edge, the ring's colour, an edge, with a pixel's fade to clear outside and
// inside, which smooths the curves SDL's geometry draws without anti-aliasing. The vertices
// live in fixed arrays, and the ring is drawn once into a picture kept in a texture, copied to
// the screen while the ring keeps its size, place within a pixel and colours: SDL's software
// renderer allocates for every triangle it fills, so a ring shown during a run would otherwise
// allocate every frame.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>

#include "platform/ui/FocusNavigator.h"

class SdlRoundedOutline {
public:
    static constexpr int CORNER_SEGMENTS = 12;
    static constexpr std::size_t CONTOUR_POINTS = 4 * (CORNER_SEGMENTS + 1);

    SdlRoundedOutline() = default;
    ~SdlRoundedOutline();
    SdlRoundedOutline(const SdlRoundedOutline&) = delete;
    SdlRoundedOutline& operator=(const SdlRoundedOutline&) = delete;

    // Draws the ring into the screen (the renderer's default target). `screenHeight`: the
    // target's height in pixels (the ring's area has its origin at the bottom-left).
    void Draw(SDL_Renderer* renderer, const FocusRing& ring, float screenHeight);
    // How many times the ring's picture was drawn (for tests: once per change of the ring).
    int PictureDraws() const { return pictureDraws; }

private:
    // What the kept picture shows: the ring's size, its place within a pixel and its looks.
    struct Shape {
        float width = 0, height = 0, offsetX = 0, offsetY = 0;
        float radius = 0, thickness = 0, edgeWidth = 0;
        Rgba color{}, edge{};
        bool operator==(const Shape&) const = default;
    };

    // Draws the ring's bands into `area` of the current target.
    void DrawBands(SDL_Renderer* renderer, const SDL_FRect& area, const FocusRing& ring);
    // Makes the picture of `shape` in the kept texture; false when the renderer has no
    // texture targets (the ring is then drawn straight onto the screen).
    bool MakePicture(SDL_Renderer* renderer, const Shape& shape, const SDL_FRect& local, const FocusRing& ring);

    // The band between the contours `outerInset` and `innerInset` pixels inside the area,
    // shaded from `outer` to `inner` across it.
    void Band(SDL_Renderer* renderer, const SDL_FRect& area, float radius, float outerInset, float innerInset,
              const Rgba& outer, const Rgba& inner);

    std::array<SDL_Vertex, 2 * CONTOUR_POINTS> vertices{};
    std::array<int, 6 * CONTOUR_POINTS> indices{};
    SDL_Renderer* pictureRenderer = nullptr;
    SDL_Texture* picture = nullptr;
    int pictureWidth = 0, pictureHeight = 0;  // the texture's room
    int pictureDraws = 0;
    Shape shown;
    bool pictureValid = false;
    SDL_BlendMode blendBands = SDL_BLENDMODE_BLEND;  // how the bands go onto their target
};
