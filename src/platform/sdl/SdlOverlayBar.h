// A strip over the top (or the bottom) of a drawn frame for what the window says about itself
// rather than the game (a watched replay's speed, position and keys; the frame times): a dark
// band, a status line in the game's bold font and a smaller hint line under it. It is drawn
// after the scene and is no part of it.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <filesystem>
#include <string_view>
#include <unordered_map>

class SdlOverlayBar {
public:
    // Opens the two fonts; throws std::runtime_error naming a font that cannot be opened.
    SdlOverlayBar(SDL_Renderer* renderer, const std::filesystem::path& boldFont, const std::filesystem::path& regularFont);
    ~SdlOverlayBar();
    SdlOverlayBar(const SdlOverlayBar&) = delete;
    SdlOverlayBar& operator=(const SdlOverlayBar&) = delete;

    static constexpr std::size_t MAX_TEXT = 191;  // bytes of UTF-8 a line keeps; the rest is cut

    // The lines in UTF-8. "▶", "❚" and "■" are drawn as shapes when the font has no glyph
    // for them. Copied into the bar's own storage: nothing is allocated.
    void SetLines(std::string_view status, std::string_view hint);
    std::string_view Status() const { return {status.data(), statusLength}; }
    std::string_view Hint() const { return {hint.data(), hintLength}; }

    // Draws the bar over the renderer's current target of `width` × `height` pixels. Glyphs
    // are rendered once per size and kept: a frame whose sizes were seen allocates nothing.
    void Draw(int width, int height);
    // The bar's height in pixels for a target `height` pixels high.
    static int BarHeight(int height);
    // Drawn along the bottom edge instead of the top one (the orange edge then on its top).
    void SetAtBottom(bool bottom) { atBottom = bottom; }

private:
    struct Glyph {
        SDL_Texture* texture = nullptr;  // nullptr: drawn as a shape, or nothing
        int width = 0, height = 0, advance = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;
        std::unordered_map<char32_t, Glyph> glyphs;
    };

    void SetSize(Face& face, int size);
    const Glyph& GlyphFor(Face& face, char32_t code);
    int DrawLine(Face& face, std::string_view text, int x, int y, SDL_Color color);
    void DrawShape(const Face& face, char32_t code, int x, int y, SDL_Color color);
    static void FreeGlyphs(Face& face);

    SDL_Renderer* renderer;
    Face bold, regular;
    std::array<char, MAX_TEXT + 1> status{};
    std::array<char, MAX_TEXT + 1> hint{};
    std::size_t statusLength = 0, hintLength = 0;
    bool atBottom = false;
};
