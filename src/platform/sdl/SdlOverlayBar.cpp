// The window's own strip over a frame: a translucent band in the game's ink, the lines drawn
// glyph by glyph from textures kept per size, so a line that changes every frame (a step
// count) renders nothing new once its characters have been seen.
#include "platform/sdl/SdlOverlayBar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// Only a starting size: a Face's `size` begins at 0, so the first SetSize call in Draw sets the
// real one.
constexpr int OPEN_SIZE = 24;
// The game's ink (its dark brown text) as the band, white and cream for the lines, the
// orange of its buttons as the band's lower edge.
constexpr SDL_Color BAND{82, 51, 31, 215};
constexpr SDL_Color STATUS{255, 255, 255, 255};
constexpr SDL_Color HINT{255, 236, 204, 255};
constexpr SDL_Color EDGE{245, 158, 66, 255};

constexpr char32_t PLAY = 0x25B6;   // ▶
constexpr char32_t PAUSE = 0x275A;  // ❚
constexpr char32_t STOP = 0x25A0;   // ■

TTF_Font* Open(const std::filesystem::path& file) {
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), OPEN_SIZE);
    if (!font) throw std::runtime_error(file.string() + ": cannot open the font: " + TTF_GetError());
    return font;
}

// The next code point of `text` from `at`, moving `at` past it; a broken sequence reads as '?'.
char32_t NextCode(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at++);
    if (first < 0x80) return first;
    // The lead byte tells how many continuation bytes follow, so 0xE2 gives 2. A stray
    // continuation byte (0x80 to 0xBF) gives -1 and reads as '?'.
    int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
    if (more < 0 || at + more > text.size()) return U'?';
    // The mask keeps the lead byte's payload bits. For ▶ (E2 96 B6), 0xE2 & 0x0F is 2, then 0x96
    // after the next byte, then 0x25B6.
    char32_t code = first & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        // `at` stays on the offending byte, so the next call reads it as the start of a new
        // character.
        if ((byte(at) & 0xC0) != 0x80) return U'?';
        code = (code << 6) | (byte(at++) & 0x3F);
    }
    return code;
}

// Copies at most MAX_TEXT bytes and returns the length kept. If a three-byte character fills bytes
// 189 to 191 of a 192-byte text, the length steps from 191 back to 189 and the whole character is
// left out.
std::size_t CopyCut(std::string_view text, std::array<char, SdlOverlayBar::MAX_TEXT + 1>& into) {
    std::size_t length = std::min(text.size(), SdlOverlayBar::MAX_TEXT);
    // Never cut a character in two.
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    std::memcpy(into.data(), text.data(), length);
    into[length] = '\0';
    return length;
}

}  // namespace

SdlOverlayBar::SdlOverlayBar(SDL_Renderer* renderer_, const std::filesystem::path& boldFont,
                             const std::filesystem::path& regularFont)
    : renderer(renderer_) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
    try {
        bold.font = Open(boldFont);
        regular.font = Open(regularFont);
    } catch (...) {
        // The destructor does not run when a constructor throws, so what was opened is released
        // here. The regular font is opened last, so it needs no closing.
        if (bold.font) TTF_CloseFont(bold.font);
        TTF_Quit();
        throw;
    }
    bold.glyphs.reserve(128);
    regular.glyphs.reserve(128);
}

SdlOverlayBar::~SdlOverlayBar() {
    // Textures and fonts must go before TTF_Quit. The renderer is not owned and has to outlive the
    // bar, because the glyph textures belong to it.
    for (Face* face : {&bold, &regular}) {
        FreeGlyphs(*face);
        TTF_CloseFont(face->font);
    }
    TTF_Quit();
}

void SdlOverlayBar::SetLines(std::string_view statusText, std::string_view hintText) {
    statusLength = CopyCut(statusText, status);
    hintLength = CopyCut(hintText, hint);
}

// 8.5% of the height, but at least 34 pixels: 720 gives 61, while 360 gives 31 and is raised to
// 34.
int SdlOverlayBar::BarHeight(int height) { return std::max(34, static_cast<int>(std::lround(height * 0.085))); }

void SdlOverlayBar::FreeGlyphs(Face& face) {
    for (auto& [code, glyph] : face.glyphs) SDL_DestroyTexture(glyph.texture);
    face.glyphs.clear();
}

// Cached glyphs fit one font size only, so a change empties the cache, and an unchanged size
// leaves it alone.
void SdlOverlayBar::SetSize(Face& face, int size) {
    if (face.size == size) return;
    FreeGlyphs(face);
    TTF_SetFontSize(face.font, size);
    face.size = size;
}

// Characters the font lacks are cached too, with a null texture that sends DrawLine to DrawShape.
// The returned reference survives later insertions, as an unordered_map does not move its
// elements, but not a FreeGlyphs.
const SdlOverlayBar::Glyph& SdlOverlayBar::GlyphFor(Face& face, char32_t code) {
    if (const auto found = face.glyphs.find(code); found != face.glyphs.end()) return found->second;
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphIsProvided32(face.font, code) &&
        TTF_GlyphMetrics32(face.font, code, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        glyph.advance = advance;
        // Rendered in white so that DrawLine's colour modulation yields exactly the wanted colour,
        // whichever line uses the texture.
        if (SDL_Surface* surface = TTF_RenderGlyph32_Blended(face.font, code, SDL_Color{255, 255, 255, 255})) {
            glyph.texture = SDL_CreateTextureFromSurface(renderer, surface);
            glyph.width = surface->w;
            glyph.height = surface->h;
            SDL_FreeSurface(surface);
        }
    } else {
        const int size = face.size;
        // Widths follow the font size, multiplied before dividing to keep precision: at size 24,
        // PLAY takes 19 pixels, PAUSE 10, STOP 21 and any other character 12.
        glyph.advance = code == PLAY ? size * 8 / 10 : code == PAUSE ? size * 45 / 100 : code == STOP ? size * 9 / 10
                                                                                                   : size / 2;
    }
    return face.glyphs.emplace(code, glyph).first->second;
}

void SdlOverlayBar::DrawShape(const Face& face, char32_t code, int x, int y, SDL_Color color) {
    // A shape of the capitals' height, standing on the line's baseline.
    const float ascent = static_cast<float>(TTF_FontAscent(face.font));
    const float cap = ascent * 0.72f;
    const float bottom = y + ascent;
    const float top = bottom - cap;
    const float left = static_cast<float>(x) + face.size * 0.05f;
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    if (code == PLAY) {
        const SDL_Color c = color;
        const SDL_Vertex corners[3] = {{{left, top}, c, {0, 0}},
                                       {{left + cap * 0.9f, (top + bottom) / 2}, c, {0, 0}},
                                       {{left, bottom}, c, {0, 0}}};
        SDL_RenderGeometry(renderer, nullptr, corners, 3, nullptr, 0);
    } else if (code == PAUSE) {
        // One bar per character; a pause sign is two of them in a row.
        const SDL_FRect bar{left, top, cap * 0.3f, cap};
        SDL_RenderFillRectF(renderer, &bar);
    } else if (code == STOP) {
        const SDL_FRect square{left, top, cap, cap};
        SDL_RenderFillRectF(renderer, &square);
    }
}

int SdlOverlayBar::DrawLine(Face& face, std::string_view text, int x, int y, SDL_Color color) {
    // NextCode moves `at` by at least one byte even on broken text, so the loop ends.
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = NextCode(text, at);
        const Glyph& glyph = GlyphFor(face, code);
        if (glyph.texture) {
            SDL_SetTextureColorMod(glyph.texture, color.r, color.g, color.b);
            const SDL_Rect target{x, y, glyph.width, glyph.height};
            SDL_RenderCopy(renderer, glyph.texture, nullptr, &target);
        } else {
            DrawShape(face, code, x, y, color);
        }
        x += glyph.advance;
    }
    return x;
}

void SdlOverlayBar::Draw(int width, int height) {
    if (width <= 0 || height <= 0) return;
    const int bar = BarHeight(height);
    // Both sizes follow the bar: a 720-pixel target has a 61-pixel bar, with bold at 24 and
    // regular at 15. They must be set before the lines are laid out, since hintTop uses the
    // regular font's height.
    SetSize(bold, std::max(10, bar * 40 / 100));
    SetSize(regular, std::max(8, bar * 26 / 100));
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    // The caller's blend mode is saved here and put back at the end; the translucent band needs
    // blending in between.
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const int top = atBottom ? height - bar : 0;
    SDL_SetRenderDrawColor(renderer, BAND.r, BAND.g, BAND.b, BAND.a);
    const SDL_Rect band{0, top, width, bar};
    SDL_RenderFillRect(renderer, &band);
    SDL_SetRenderDrawColor(renderer, EDGE.r, EDGE.g, EDGE.b, EDGE.a);
    const int edge = std::max(2, bar / 30);
    // The edge lies on the side facing the rest of the frame: the band's top when the bar is at
    // the bottom, otherwise its last rows.
    const SDL_Rect line{0, atBottom ? top : bar - edge, width, edge};
    SDL_RenderFillRect(renderer, &line);
    // The status line at the top, the hint line standing on the band's lower edge.
    const int margin = std::max(6, bar / 4);
    const int pad = std::max(2, bar / 16);
    const int statusTop = top + pad + (atBottom ? edge : 0);
    // The edge's thickness is taken off only on the side where it lies. With a 61-pixel bar at the
    // top, edge 2 and pad 3, the hint line ends at 56.
    const int hintTop = top + bar - (atBottom ? 0 : edge) - pad - TTF_FontHeight(regular.font);
    DrawLine(bold, Status(), margin, statusTop, STATUS);
    DrawLine(regular, Hint(), margin, hintTop, HINT);
    SDL_SetRenderDrawBlendMode(renderer, mode);
}
