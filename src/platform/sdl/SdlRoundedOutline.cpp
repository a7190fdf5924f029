#include "platform/sdl/SdlRoundedOutline.h"

#include <algorithm>
#include <cmath>

namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void SdlRoundedOutline::Draw(SDL_Renderer* renderer, const FocusRing& ring, float screenHeight) {
    const SDL_FRect area{ring.area.x, screenHeight - (ring.area.y + ring.area.height), ring.area.width,
                         ring.area.height};
    if (!(area.w > 0) || !(area.h > 0)) return;
    const float radius = std::min(ring.radius, 0.5f * std::min(area.w, area.h));
    const float edge = ring.edgeWidth, band = ring.thickness;
    Band(renderer, area, radius, 0, edge, ring.edge);
    Band(renderer, area, radius, edge, edge + band, ring.color);
    Band(renderer, area, radius, edge + band, edge + band + edge, ring.edge);
}

void SdlRoundedOutline::Band(SDL_Renderer* renderer, const SDL_FRect& area, float radius, float outerInset,
                             float innerInset, const Rgba& color) {
    if (!(innerInset > outerInset)) return;
    const SDL_Color tint{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    // Corner centres, clockwise from the top-left (y grows downward here).
    const float left = area.x + radius, right = area.x + area.w - radius;
    const float top = area.y + radius, bottom = area.y + area.h - radius;
    const std::array<SDL_FPoint, 4> centres{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
    constexpr float PI = 3.14159265358979f;
    std::size_t point = 0;
    for (std::size_t corner = 0; corner < 4; ++corner) {
        const float start = PI + static_cast<float>(corner) * 0.5f * PI;  // left, up, right, down
        for (int s = 0; s <= CORNER_SEGMENTS; ++s, ++point) {
            const float angle = start + 0.5f * PI * static_cast<float>(s) / CORNER_SEGMENTS;
            const float cx = std::cos(angle), cy = std::sin(angle);
            // A contour `inset` inside the outer one: the same centres, a radius that much
            // shorter (a negative one folds the corner onto its centre's side).
            const float outer = radius - outerInset, inner = radius - innerInset;
            vertices[2 * point] = {{centres[corner].x + cx * outer, centres[corner].y + cy * outer}, tint, {0, 0}};
            vertices[2 * point + 1] = {{centres[corner].x + cx * inner, centres[corner].y + cy * inner}, tint, {0, 0}};
        }
    }
    for (std::size_t i = 0; i < CONTOUR_POINTS; ++i) {
        const int a = static_cast<int>(2 * i), b = a + 1;
        const int c = static_cast<int>(2 * ((i + 1) % CONTOUR_POINTS)), d = c + 1;
        const std::size_t at = 6 * i;
        indices[at] = a;
        indices[at + 1] = b;
        indices[at + 2] = c;
        indices[at + 3] = c;
        indices[at + 4] = b;
        indices[at + 5] = d;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}
