#include "platform/sdl/SdlRoundedOutline.h"

#include <algorithm>
#include <cmath>

namespace {

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

SdlRoundedOutline::~SdlRoundedOutline() {
    if (picture) SDL_DestroyTexture(picture);
}

void SdlRoundedOutline::Draw(SDL_Renderer* renderer, const FocusRing& ring, float screenHeight) {
    const SDL_FRect area{ring.area.x, screenHeight - (ring.area.y + ring.area.height), ring.area.width,
                         ring.area.height};
    if (!(area.w > 0) || !(area.h > 0)) return;
    // The picture holds the ring at the same place within a pixel as on the screen, a pixel in
    // from its corner, so a 1 : 1 copy at a whole pixel gives the pixels a direct draw would.
    constexpr float MARGIN = 1;
    const float left = std::floor(area.x), top = std::floor(area.y);
    const Shape shape{area.w, area.h, area.x - left, area.y - top, ring.radius, ring.thickness, ring.edgeWidth,
                      ring.color, ring.edge};
    const SDL_FRect local{MARGIN + shape.offsetX, MARGIN + shape.offsetY, area.w, area.h};
    if (!(pictureValid && shown == shape && pictureRenderer == renderer) && !MakePicture(renderer, shape, local, ring)) {
        DrawBands(renderer, area, ring);
        return;
    }
    const int w = static_cast<int>(std::ceil(local.x + local.w + MARGIN));
    const int h = static_cast<int>(std::ceil(local.y + local.h + MARGIN));
    const SDL_Rect from{0, 0, w, h};
    const SDL_Rect to{static_cast<int>(left - MARGIN), static_cast<int>(top - MARGIN), w, h};
    SDL_RenderCopy(renderer, picture, &from, &to);
}

bool SdlRoundedOutline::MakePicture(SDL_Renderer* renderer, const Shape& shape, const SDL_FRect& local,
                                    const FocusRing& ring) {
    pictureValid = false;
    if (!SDL_RenderTargetSupported(renderer)) return false;
    const int w = static_cast<int>(std::ceil(local.x + local.w + 1));
    const int h = static_cast<int>(std::ceil(local.y + local.h + 1));
    if (picture && (pictureRenderer != renderer || pictureWidth < w || pictureHeight < h)) {
        SDL_DestroyTexture(picture);
        picture = nullptr;
    }
    if (!picture) {
        // Room to spare, so a ring moving to a slightly larger button keeps the texture.
        const int roomW = std::max(w, pictureWidth) + 64, roomH = std::max(h, pictureHeight) + 32;
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, roomW, roomH);
        if (!picture) return false;
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        pictureRenderer = renderer;
        pictureWidth = roomW;
        pictureHeight = roomH;
    }
    if (SDL_SetRenderTarget(renderer, picture) != 0) return false;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    // The bands meet without overlapping, so each is written as it is (no blend): the picture
    // holds the ring's own colours and alphas, blended once when it is copied to the screen.
    blendBands = SDL_BLENDMODE_NONE;
    DrawBands(renderer, local, ring);
    blendBands = SDL_BLENDMODE_BLEND;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetViewport(renderer, nullptr);
    shown = shape;
    pictureValid = true;
    ++pictureDraws;
    return true;
}

void SdlRoundedOutline::DrawBands(SDL_Renderer* renderer, const SDL_FRect& area, const FocusRing& ring) {
    const float radius = std::min(ring.radius, 0.5f * std::min(area.w, area.h));
    constexpr float FADE = 1.2f;  // pixels
    const float edge = ring.edgeWidth, band = ring.thickness;
    const Rgba clear{ring.edge.r, ring.edge.g, ring.edge.b, 0};
    Band(renderer, area, radius, FADE, FADE + edge, ring.edge, ring.edge);
    Band(renderer, area, radius, FADE + edge, FADE + edge + band, ring.color, ring.color);
    Band(renderer, area, radius, FADE + edge + band, FADE + 2 * edge + band, ring.edge, ring.edge);
    Band(renderer, area, radius, 0, FADE, clear, ring.edge);
    Band(renderer, area, radius, FADE + 2 * edge + band, 2 * FADE + 2 * edge + band, ring.edge, clear);
}

void SdlRoundedOutline::Band(SDL_Renderer* renderer, const SDL_FRect& area, float radius, float outerInset,
                             float innerInset, const Rgba& outer, const Rgba& inner) {
    if (!(innerInset > outerInset)) return;
    const SDL_Color outerTint{Channel(outer.r), Channel(outer.g), Channel(outer.b), Channel(outer.a)};
    const SDL_Color innerTint{Channel(inner.r), Channel(inner.g), Channel(inner.b), Channel(inner.a)};
    // Corner centres, clockwise from the top-left (y grows downward here).
    const float left = area.x + radius, right = area.x + area.w - radius;
    const float top = area.y + radius, bottom = area.y + area.h - radius;
    const std::array<SDL_FPoint, 4> centres{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
    constexpr float PI = 3.14159265358979f;
    // SDL's software renderer fills two triangles that make an axis-aligned rectangle as a
    // rectangle, a pixel off at its edges (the straight sides showed gaps); a hundredth of a
    // pixel of skew keeps every band on the triangle path.
    constexpr float SKEW = 0.01f;
    std::size_t point = 0;
    for (std::size_t corner = 0; corner < 4; ++corner) {
        const float start = PI + static_cast<float>(corner) * 0.5f * PI;  // left, up, right, down
        for (int s = 0; s <= CORNER_SEGMENTS; ++s, ++point) {
            const float angle = start + 0.5f * PI * static_cast<float>(s) / CORNER_SEGMENTS;
            const float cx = std::cos(angle), cy = std::sin(angle);
            // A contour `inset` inside the outer one: the same centres, a radius that much
            // shorter (a negative one folds the corner onto its centre's side).
            const float out = radius - outerInset, in = radius - innerInset;
            vertices[2 * point] = {{centres[corner].x + cx * out, centres[corner].y + cy * out}, outerTint, {0, 0}};
            vertices[2 * point + 1] = {{centres[corner].x + cx * in, centres[corner].y + cy * in + SKEW}, innerTint, {0, 0}};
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
    SDL_SetRenderDrawBlendMode(renderer, blendBands);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}
