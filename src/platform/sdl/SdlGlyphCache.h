// Glyphs of the label fonts for the SDL text cache. Each font file at each pixel size is a
// FreeType face laid out by HarfBuzz with the settings SDL2_ttf uses (hinting, charmap, GPOS
// kerning, ligatures), and each glyph is rendered once per face, size and outline exactly as
// SDL2_ttf renders it and kept; a label's text is then composed from the kept glyphs, placed
// and clipped as TTF_RenderUTF8_Blended places them, with no allocation once its glyphs are
// known. (SDL2_ttf itself makes a surface, a HarfBuzz buffer and glyph bitmaps for every
// render, and its glyph calls take code points, not the shaped glyphs a ligature needs.)
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

struct FT_LibraryRec_;
struct hb_buffer_t;

class SdlGlyphCache {
public:
    // A composed text: width × height ARGB8888 pixels (straight alpha) in rows of `pitch`
    // pixels, followed by one transparent column and row, so a texture that holds the picture
    // with room to spare shows nothing of its old pixels to a filtered draw at the edge.
    struct Picture {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        int pitch = 0;  // width + 1
        uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * pitch + x]; }
    };

    // Reads the two font files (the same file twice: bold is drawn with SDL2_ttf's synthetic
    // bold style). Throws std::runtime_error naming a file that cannot be read or opened.
    SdlGlyphCache(const std::filesystem::path& regular, const std::filesystem::path& bold);
    ~SdlGlyphCache();
    SdlGlyphCache(const SdlGlyphCache&) = delete;
    SdlGlyphCache& operator=(const SdlGlyphCache&) = delete;

    // Composes `text` (UTF-8) into `picture` as TTF_RenderUTF8_Blended draws it in white at
    // `pixelSize`; with `outline`, grown by OutlineWidth on every side with the text's outline
    // in black under the white text (SDL2_ttf's outline render with the plain render blended
    // over it). False when the text has no width (an empty text): nothing to show.
    bool Compose(std::string_view text, bool bold, int pixelSize, bool outline, Picture& picture);

    static int OutlineWidth(int pixelSize) { return std::max(1, pixelSize / 16); }
    // Glyph images rendered so far (each once per face, size and outline).
    uint64_t GlyphsRendered() const { return glyphsRendered; }

private:
    struct Face;
    struct Glyph;
    struct Image;
    struct Placed {
        int32_t glyph = 0;  // in the face's glyphs
        int x = 0, y = 0;   // the pen, 26.6 fixed point, y down from the top of the line
    };
    Face* FaceFor(bool bold, int pixelSize);
    const Glyph* GlyphFor(Face& face, uint32_t index, bool outline);
    bool RenderImage(Face& face, Glyph& glyph, uint32_t index, bool outline);

    FT_LibraryRec_* library = nullptr;
    std::vector<unsigned char> regularBytes, boldBytes;
    bool syntheticBold = false;
    std::vector<std::unique_ptr<Face>> faces;
    Face* lastFace = nullptr;
    hb_buffer_t* buffer = nullptr;
    std::vector<Placed> placed;
    std::vector<uint8_t> fillPlane, outlinePlane;  // alpha, the picture's size
    uint64_t glyphsRendered = 0;
};
