/*
 * Composes label text into ARGB pictures from glyph images that are rendered on first use and
 * kept. Compose takes a face from FaceFor, lets HarfBuzz turn the text into glyph indices, and
 * asks GlyphFor for each one, which measures it and has RenderImage make the images still missing.
 * The measured boxes give the picture's size; the kept alpha is then merged into one or two
 * planes, and these are turned into pixels. The HarfBuzz buffer, the list of placed glyphs and the
 * planes are reused by successive Compose calls, so two calls on one cache must not overlap.
 */
#include "platform/sdl/SdlGlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <hb-ft.h>
#include <hb.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// SDL2_ttf's load flags (its default hinting) for metrics, layout and images alike.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

// 26.6 fixed point to whole pixels, rounding down, as SDL2_ttf does.
int Floor(long value) { return static_cast<int>((value & -64) / 64); }
// Adding 63 before rounding down lifts any fraction to the next pixel: 64 stays 1, 65 becomes 2.
int Ceil(long value) { return Floor(value + 63); }

std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit and stops here; a file that
    // opens but holds nothing is caught by the next check.
    if (!in.good() && !in.eof()) throw std::runtime_error(file.string() + ": cannot read the font");
    if (bytes.empty()) throw std::runtime_error(file.string() + ": cannot read the font (empty or missing)");
    return bytes;
}

// The charmap SDL2_ttf picks: full Unicode first, then the other Unicode maps.
void SelectCharmap(FT_Face face) {
    // Two passes, so that a full Unicode map wins wherever it stands in the list, even after a
    // smaller one.
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if (map->platform_id == 3 && map->encoding_id == 10) {
            FT_Set_Charmap(face, map);
            return;
        }
    }
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if ((map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
            (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0) {
            FT_Set_Charmap(face, map);
            return;
        }
    }
}

// Ors a glyph's alpha into a plane of `planeWidth` pixels a row, inside `clip` only (as
// SDL2_ttf ors each glyph into its text surface, cut at the surface's edges).
void OrInto(std::vector<uint8_t>& plane, int planeWidth, int clipLeft, int clipTop, int clipRight, int clipBottom,
            const uint8_t* image, int imageWidth, int imageRows, int x, int y) {
    // The glyph's rectangle is cut to the clip; one wholly outside gives an empty range and draws
    // nothing. With x = -2, a width of 5 and clipLeft = 0, columns 0 to 2 are written, from the
    // image's column 2 onward.
    const int fromX = std::max(x, clipLeft), toX = std::min(x + imageWidth, clipRight);
    const int fromY = std::max(y, clipTop), toY = std::min(y + imageRows, clipBottom);
    for (int row = fromY; row < toY; ++row) {
        const uint8_t* from = image + static_cast<std::size_t>(row - y) * imageWidth + (fromX - x);
        uint8_t* to = plane.data() + static_cast<std::size_t>(row) * planeWidth + fromX;
        for (int col = fromX; col < toX; ++col) *to++ |= *from++;
    }
}

}  // namespace

// The pixels are found by offset, not by pointer, because the face's byte store may move when
// another image is added.
struct SdlGlyphCache::Image {
    int left = 0, top = 0;     // from the pen, y up
    int width = 0, rows = 0;
    std::size_t at = 0;        // in the face's bytes, `width` bytes a row
};

// The two flags tell whether an image has been made, not its size: a space has an empty image and
// still counts as rendered.
struct SdlGlyphCache::Glyph {
    // The box SDL2_ttf measures a text with: the plain glyph's bitmap metrics.
    int left = 0, top = 0, width = 0, rows = 0;
    Image fill, outline;
    bool hasFill = false, hasOutline = false;
};

struct SdlGlyphCache::Face {
    bool bold = false;
    int size = 0;
    int outlineWidth = 0;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    int ascent = 0, height = 0;  // SDL2_ttf's line metrics
    int overhang = 0;            // SDL2_ttf's synthetic bold: extra columns smeared right
    bool outlinesWarm = false;
    std::vector<int32_t> slotOf;  // by glyph index: into `glyphs`, -1 before first use
    std::vector<Glyph> glyphs;
    std::vector<uint8_t> bytes;

    // The HarfBuzz font uses the FreeType face without owning it, so it goes first. Either may be
    // null when FaceFor gives up on a half-made face.
    ~Face() {
        if (hb) hb_font_destroy(hb);
        if (ft) FT_Done_Face(ft);
    }
};

SdlGlyphCache::SdlGlyphCache(const std::filesystem::path& regular, const std::filesystem::path& bold)
    : regularBytes(ReadFile(regular)), syntheticBold(bold == regular) {
    // With one file for both styles boldBytes stays empty, which the loop at the end of this
    // constructor takes as nothing to open.
    if (!syntheticBold) boldBytes = ReadFile(bold);
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) throw std::runtime_error("cannot start FreeType for the label fonts");
    library = made;
    buffer = hb_buffer_create();
    // HarfBuzz returns an inert buffer rather than null when memory runs out, hence this check.
    // The destructor does not run for a constructor that throws, so each failure from here on
    // frees by hand what was made.
    if (!hb_buffer_allocation_successful(buffer)) {
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot make a HarfBuzz buffer for the label text");
    }
    // Room for a long label's glyphs, so laying one out allocates nothing.
    hb_buffer_pre_allocate(buffer, 512);
    placed.reserve(512);
    faces.reserve(32);
    // Each font is opened once and closed again, so a broken file is reported by name now and not
    // at the first label.
    for (const auto& [file, bytes] : {std::pair{&regular, &regularBytes}, std::pair{&bold, &boldBytes}}) {
        if (bytes->empty()) continue;
        FT_Face probe = nullptr;
        const bool opened =
            FT_New_Memory_Face(library, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &probe) == 0;
        if (probe) FT_Done_Face(probe);
        if (!opened) {
            hb_buffer_destroy(buffer);
            FT_Done_FreeType(library);
            throw std::runtime_error(file->string() + ": cannot open the font");
        }
    }
}

SdlGlyphCache::~SdlGlyphCache() {
    // The faces must go before the library: FT_Done_FreeType frees the faces still open, and their
    // own destructors would then free them a second time.
    faces.clear();
    hb_buffer_destroy(buffer);
    FT_Done_FreeType(library);
}

SdlGlyphCache::Face* SdlGlyphCache::FaceFor(bool bold, int pixelSize) {
    // Labels that follow each other in the same style and size skip the search.
    if (lastFace && lastFace->bold == bold && lastFace->size == pixelSize) return lastFace;
    for (const auto& face : faces)
        if (face->bold == bold && face->size == pixelSize) return lastFace = face.get();

    auto face = std::make_unique<Face>();
    face->bold = bold;
    face->size = pixelSize;
    face->outlineWidth = OutlineWidth(pixelSize);
    // FreeType reads from these bytes for as long as the face is open and makes no copy, so the
    // vectors must not change while a face exists.
    const std::vector<unsigned char>& bytes = bold && !syntheticBold ? boldBytes : regularBytes;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face->ft) != 0) return nullptr;
    SelectCharmap(face->ft);
    // A resolution of 0 means 72 dpi, where a point is a pixel, so a pixelSize of 16 gives 16
    // pixels per em. A face that fails here is freed and not kept, so the next call tries again.
    if (!FT_IS_SCALABLE(face->ft) || FT_Set_Char_Size(face->ft, 0, pixelSize * 64, 0, 0) != 0) return nullptr;
    // The scale turns font units into 26.6 pixels. At 16 pixels and 1000 units per em, an ascender
    // of 800 becomes 819, which Ceil makes 13 pixels.
    const FT_Fixed scale = face->ft->size->metrics.y_scale;
    face->ascent = Ceil(FT_MulFix(face->ft->ascender, scale));
    face->height = Ceil(FT_MulFix(face->ft->ascender - face->ft->descender, scale));
    // Integer division: 24 pixels per em smear 2 columns, and fewer than 10 smear none.
    if (bold && syntheticBold) face->overhang = face->ft->size->metrics.y_ppem / 10;
    face->hb = hb_ft_font_create(face->ft, nullptr);
    if (!face->hb) return nullptr;
    // HarfBuzz loads glyphs itself to get their advances; other flags than GlyphFor's would space
    // the text for differently hinted shapes.
    hb_ft_font_set_load_flags(face->hb, LOAD_FLAGS);
    // There is one entry for each glyph of the font, and GlyphFor uses this size as its bounds
    // check.
    face->slotOf.assign(static_cast<std::size_t>(std::max<FT_Long>(face->ft->num_glyphs, 0)), -1);
    face->glyphs.reserve(256);
    face->bytes.reserve(static_cast<std::size_t>(pixelSize) * pixelSize * 128);
    // The printable ASCII glyphs at once: a counter's new digit finds its glyph rendered.
    for (uint32_t code = 0x20; code < 0x7f; ++code) GlyphFor(*face, FT_Get_Char_Index(face->ft, code), false);
    // The vector holds pointers, so lastFace stays valid when it grows.
    faces.push_back(std::move(face));
    return lastFace = faces.back().get();
}

// The returned pointer is good only until another glyph is added to the face, as the vector may
// then move. Null means that the index is out of range or that FreeType failed.
const SdlGlyphCache::Glyph* SdlGlyphCache::GlyphFor(Face& face, uint32_t index, bool outline) {
    if (index >= face.slotOf.size()) return nullptr;
    if (face.slotOf[index] < 0) {
        if (FT_Load_Glyph(face.ft, index, LOAD_FLAGS) != 0) return nullptr;
        const FT_GlyphSlot slot = face.ft->glyph;
        Glyph glyph;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.rows = static_cast<int>(slot->bitmap.rows);
        if (glyph.left == 0 && glyph.top == 0 && glyph.width == 0 && glyph.rows == 0) {
            // An older FreeType leaves the bitmap metrics of an unrendered glyph empty.
            const FT_Glyph_Metrics& m = slot->metrics;
            // The right edge is rounded from the sum, not from the width alone: a bearing of 70
            // and a width of 500 give minX 1 and maxX 9, so 8 pixels.
            const int minX = Floor(m.horiBearingX), maxX = Ceil(m.horiBearingX + m.width);
            const int maxY = Floor(m.horiBearingY), minY = maxY - Ceil(m.height);
            glyph.left = minX;
            glyph.top = maxY;
            glyph.width = maxX - minX;
            glyph.rows = maxY - minY;
        }
        // The measured box has to include the columns that the synthetic bold adds on the right.
        glyph.width += face.overhang;
        face.glyphs.push_back(glyph);
        face.slotOf[index] = static_cast<int32_t>(face.glyphs.size() - 1);
    }
    Glyph& glyph = face.glyphs[static_cast<std::size_t>(face.slotOf[index])];
    // The plain image is needed for outlined text too, since Compose draws it over the outline.
    // After a failure the flag stays false, and a later call tries again.
    if (!glyph.hasFill && !RenderImage(face, glyph, index, false)) return nullptr;
    if (outline && !glyph.hasOutline && !RenderImage(face, glyph, index, true)) return nullptr;
    return &glyph;
}

// Renders one glyph's image as SDL2_ttf does for a blended render: the plain glyph, or its
// outline stroked with round caps and joins `outlineWidth` pixels wide.
bool SdlGlyphCache::RenderImage(Face& face, Glyph& glyph, uint32_t index, bool outline) {
    // The glyph is loaded again because the face has a single glyph slot, which any other load
    // since the measuring has overwritten.
    if (FT_Load_Glyph(face.ft, index, LOAD_FLAGS | FT_LOAD_COLOR) != 0) return false;
    const FT_GlyphSlot slot = face.ft->glyph;
    FT_Glyph held = nullptr;
    const FT_Bitmap* bitmap = nullptr;
    Image image;
    if ((outline && slot->format == FT_GLYPH_FORMAT_OUTLINE) || slot->format == FT_GLYPH_FORMAT_BITMAP) {
        if (FT_Get_Glyph(slot, &held) != 0) return false;
        if (outline) {
            FT_Stroker stroker = nullptr;
            if (FT_Stroker_New(library, &stroker) != 0) {
                FT_Done_Glyph(held);
                return false;
            }
            // The radius is in 26.6 units: a pixelSize of 32 has an outline width of 2, so 128,
            // and the stroke reaches 2 pixels to either side of the contour.
            FT_Stroker_Set(stroker, face.outlineWidth * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_Stroke(&held, stroker, 1);
            FT_Stroker_Done(stroker);
        }
        // On success the last argument frees the old glyph and `held` becomes the bitmap glyph; on
        // failure `held` is still the old one and must be freed here.
        if (FT_Glyph_To_Bitmap(&held, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
            FT_Done_Glyph(held);
            return false;
        }
        const FT_BitmapGlyph rendered = reinterpret_cast<FT_BitmapGlyph>(held);
        bitmap = &rendered->bitmap;
        image.left = rendered->left;
        image.top = rendered->top;
    } else {
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
        bitmap = &slot->bitmap;
        image.left = slot->bitmap_left;
        image.top = slot->bitmap_top;
    }
    const int sourceWidth = static_cast<int>(bitmap->width);
    image.width = sourceWidth;
    // A glyph without width gets no rows, so a space takes no bytes even when the overhang widens
    // it.
    image.rows = sourceWidth == 0 ? 0 : static_cast<int>(bitmap->rows);
    image.width += face.overhang;
    image.at = face.bytes.size();
    // The zero fill matters: the overhang columns and the rows in formats not copied below are
    // never written before the smear reads them. The pixel pointer is taken after this resize,
    // which may move the store.
    face.bytes.resize(image.at + static_cast<std::size_t>(image.width) * image.rows, 0);
    uint8_t* pixels = face.bytes.data() + image.at;
    for (int row = 0; row < image.rows; ++row) {
        // FreeType's pitch can be wider than the row, or negative for a bitmap stored bottom up,
        // so the offset is signed.
        const unsigned char* from = bitmap->buffer + static_cast<std::ptrdiff_t>(row) * bitmap->pitch;
        uint8_t* to = pixels + static_cast<std::size_t>(row) * image.width;
        if (bitmap->pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(to, from, static_cast<std::size_t>(sourceWidth));
        } else if (bitmap->pixel_mode == FT_PIXEL_MODE_MONO) {
            // One bit a pixel, highest bit first: column 10 is bit 0x20 of byte 1.
            for (int col = 0; col < sourceWidth; ++col) to[col] = (from[col / 8] & (0x80 >> (col % 8))) ? 255 : 0;
        }
        // Colour (emoji) and 2- or 4-bit bitmaps are not in the label fonts: left empty.
    }
    // SDL2_ttf's synthetic bold: each column adds the one to its left, `overhang` times.
    for (int row = 0; row < image.rows; ++row) {
        uint8_t* line = pixels + static_cast<std::size_t>(row) * image.width;
        // Going right to left adds each left neighbour before this pass changes it. Two passes
        // turn 100, 0, 0 into 100, 200, 100, and sums stop at 255.
        for (int pass = 0; pass < face.overhang; ++pass)
            for (int col = image.width - 1; col > 0; --col) line[col] = static_cast<uint8_t>(std::min(255, line[col] + line[col - 1]));
    }
    // `bitmap` may point into `held`, so it is freed only after the pixels have been copied.
    if (held) FT_Done_Glyph(held);
    (outline ? glyph.outline : glyph.fill) = image;
    (outline ? glyph.hasOutline : glyph.hasFill) = true;
    ++glyphsRendered;
    return true;
}

bool SdlGlyphCache::Compose(std::string_view text, bool bold, int pixelSize, bool outline, Picture& picture) {
    // The size is zeroed first, so a false return leaves an empty picture. False also covers a
    // face or glyph that could not be loaded.
    picture.width = picture.height = 0;
    text = text.substr(0, text.find('\0'));  // SDL2_ttf reads a C string
    if (text.empty()) return false;
    Face* face = FaceFor(bold, pixelSize);
    if (!face) return false;
    // The ASCII outlines are made at the first outlined text, so a face used only for plain text
    // never strokes them.
    if (outline && !face->outlinesWarm) {
        face->outlinesWarm = true;
        for (uint32_t code = 0x20; code < 0x7f; ++code) GlyphFor(*face, FT_Get_Char_Index(face->ft, code), true);
    }

    // The layout, as SDL2_ttf's: HarfBuzz left to right with no script set, each glyph at the
    // pen plus its offset, the line's top `ascent` above the baseline.
    hb_buffer_clear_contents(buffer);
    // Clearing the buffer also resets its direction and script, so both are set for each text.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_shape(face->hb, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    placed.clear();
    int x = 0, y = 0;
    // The box starts as a full line at the pen's origin, so low letters alone still give a picture
    // of the line's height; glyphs can only widen it.
    int minX = 0, maxX = 0, minY = 0, maxY = face->height;
    for (unsigned int i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds a glyph index of the font, no longer a character.
        const Glyph* glyph = GlyphFor(*face, infos[i].codepoint, outline);
        if (!glyph) return false;
        const int penX = x + positions[i].x_offset;
        const int penY = y + face->ascent * 64 - positions[i].y_offset;
        x += positions[i].x_advance;
        y += positions[i].y_advance;
        // The glyph is kept by index because a later GlyphFor in this loop may move the vector.
        placed.push_back({face->slotOf[infos[i].codepoint], penX, penY});
        // With an ascent of 13 and a glyph top of 11, the glyph starts at row 2 of the line.
        const int left = Floor(penX) + glyph->left, top = Floor(penY) - glyph->top;
        minX = std::min(minX, left);
        maxX = std::max(maxX, left + glyph->width);
        minY = std::min(minY, top);
        maxY = std::max(maxY, top + glyph->rows);
    }
    maxX = std::max(maxX, Floor(x));  // a text of spaces keeps its advance
    const int textWidth = maxX - minX, textHeight = maxY - minY;
    if (textWidth <= 0) return false;

    // The plain render's surface sits `grow` pixels in from the outline render's edges.
    const int grow = outline ? face->outlineWidth : 0;
    const int width = textWidth + 2 * grow, height = textHeight + 2 * grow;
    // A glyph reaching left of or above the origin shifts the whole text: with minX -1, maxX 40
    // and grow 2, the width is 45 and the pen starts at column 3.
    const int originX = (minX < 0 ? -minX : 0) + grow, originY = (minY < 0 ? -minY : 0) + grow;
    const std::size_t area = static_cast<std::size_t>(width) * height;
    fillPlane.resize(area);
    // Resizing keeps old values, so the last text's alpha must be cleared before glyphs are ORed
    // in.
    std::fill(fillPlane.begin(), fillPlane.end(), uint8_t{0});
    if (outline) {
        outlinePlane.resize(area);
        std::fill(outlinePlane.begin(), outlinePlane.end(), uint8_t{0});
    }
    for (const Placed& at : placed) {
        const Glyph& glyph = face->glyphs[static_cast<std::size_t>(at.glyph)];
        const Image& fill = glyph.fill;
        // The plain glyphs are cut at the text's own box, inside the margin, while the outlines
        // below may use the whole picture.
        OrInto(fillPlane, width, grow, grow, grow + textWidth, grow + textHeight, face->bytes.data() + fill.at, fill.width,
               fill.rows, originX + Floor(at.x) + fill.left, originY + Floor(at.y) - fill.top);
        if (!outline) continue;
        const Image& line = glyph.outline;
        OrInto(outlinePlane, width, 0, 0, width, height, face->bytes.data() + line.at, line.width, line.rows,
               originX + Floor(at.x) + line.left, originY + Floor(at.y) - line.top);
    }

    // White with the glyphs' alpha (SDL2_ttf fills the surface with the colour at alpha 0);
    // outlined, the white text blended over the black outline as SDL_BlitSurface blends.
    const uint32_t clear = outline ? 0x00000000u : 0x00ffffffu;
    picture.width = width;
    picture.height = height;
    picture.pitch = width + 1;
    picture.pixels.resize(static_cast<std::size_t>(picture.pitch) * (height + 1));
    for (int row = 0; row < height; ++row) {
        uint32_t* to = picture.pixels.data() + static_cast<std::size_t>(row) * picture.pitch;
        const uint8_t* fill = fillPlane.data() + static_cast<std::size_t>(row) * width;
        if (!outline) {
            for (int col = 0; col < width; ++col) to[col] = (uint32_t{fill[col]} << 24) | 0x00ffffffu;
        } else {
            const uint8_t* under = outlinePlane.data() + static_cast<std::size_t>(row) * width;
            for (int col = 0; col < width; ++col) {
                const uint32_t a = fill[col], d = uint32_t{under[col]} << 24;
                if (a == 0) {
                    to[col] = d;
                } else if (a == 255) {
                    // Full alpha is set directly because the blend below divides by 256 and would
                    // give 254 over black.
                    to[col] = 0xffffffffu;
                } else {
                    const uint32_t s = (a << 24) | 0x00ffffffu;
                    uint32_t d1 = d & 0xff00ff;
                    // Red and blue are blended in one word, with a free byte between them, and
                    // green separately. With a = 128 over solid outline, each colour becomes 127
                    // and the alpha 128 + 126 = 254.
                    d1 = (d1 + (((s & 0xff00ff) - d1) * a >> 8)) & 0xff00ff;
                    uint32_t d2 = d & 0xff00;
                    d2 = (d2 + (((s & 0xff00) - d2) * a >> 8)) & 0xff00;
                    const uint32_t alpha = a + ((d >> 24) * (a ^ 0xff) >> 8);
                    to[col] = d1 | d2 | (alpha << 24);
                }
            }
        }
        // The spare column has the same colour as the empty pixels beside it, white for plain text
        // and black for outlined, so filtering at the edge mixes in no other colour.
        to[width] = clear;
    }
    std::fill_n(picture.pixels.data() + static_cast<std::size_t>(height) * picture.pitch, picture.pitch, clear);
    return true;
}
