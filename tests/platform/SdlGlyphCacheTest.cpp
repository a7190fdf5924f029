// The label text composed from kept glyphs looks as SDL2_ttf renders it: for a table of texts
// (digits, kerned pairs, spaces, accented UTF-8, ligatures, glyphs the font lacks, broken
// UTF-8; plain, bold, outlined, at several sizes), the composed picture has the size of
// TTF_RenderUTF8_Blended's and the same pixels to within 1 of 255 (a blend's rounding);
// outlined, it is compared with SDL2_ttf's outline render with the plain render blended over
// it, as labels were drawn before.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/SdlGlyphCache.h"

namespace {

// Compares two routes to the same text: SdlGlyphCache::Compose, and a surface that Reference gets
// straight from SDL2_ttf through the fonts the fixture opens. Compare then boils the pair down to
// its worst channel difference. The font handles are shared state, so Reference sets the size, and
// the outline width where one is wanted, on each call instead of relying on the case before.
// Compare walks the picture's size over the reference, so the tests check that both sizes agree
// before they call it.
const std::filesystem::path FONTS = std::filesystem::path(SLIMELANE_TEST_ASSETS) / "fonts";
const std::filesystem::path REGULAR = FONTS / "Comfortaa-Regular.ttf";
const std::filesystem::path BOLD = FONTS / "Comfortaa-Bold.ttf";

// Premultiplied channels, so colours under alpha 0 do not count.
struct Difference {
    int largest = 0;    // of any channel, 0–255
    int pixels = 0;     // differing by more than 1
};

// Expects 32-bit pixels, as TTF_RenderUTF8_Blended returns. The pitch is in bytes and may include
// padding, hence the division by 4: with a pitch of 64, pixel (3, 2) is at index 2 * 64 / 4 + 3 =
// 35.
uint32_t SurfacePixel(const SDL_Surface* surface, int x, int y) {
    return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
}

Difference Compare(const SdlGlyphCache::Picture& picture, const SDL_Surface* reference) {
    Difference difference;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.At(x, y), q = SurfacePixel(reference, x, y);
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                // Colour is weighted by its own alpha, held in the top byte: 200 under alpha 128
                // counts as 200 * 128 / 255 = 100, rounded down.
                const int a = static_cast<int>(((p >> shift) & 0xff) * (p >> 24) / 255);
                const int b = static_cast<int>(((q >> shift) & 0xff) * (q >> 24) / 255);
                worst = std::max(worst, std::abs(a - b));
            }
            // Alpha needs its own check: opaque black and a fully transparent pixel both
            // premultiply to 0, so a lost black outline would otherwise go unnoticed.
            worst = std::max(worst, std::abs(static_cast<int>(p >> 24) - static_cast<int>(q >> 24)));
            difference.largest = std::max(difference.largest, worst);
            if (worst > 1) ++difference.pixels;
        }
    return difference;
}

// Keeps separate handles for plain and outlined text, because an outline set with
// TTF_SetFontOutline stays on the font and would thicken the next plain render.
class SdlGlyphCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        for (TTF_Font** font : {&regular, &bold, &regularOutline, &boldOutline}) {
            const bool isBold = font == &bold || font == &boldOutline;
            *font = TTF_OpenFont((isBold ? BOLD : REGULAR).string().c_str(), 32);
            // A failure leaves SetUp at once with the later handles still null. TearDown runs even
            // then, which is why it tests each handle.
            ASSERT_NE(*font, nullptr) << TTF_GetError();
        }
    }
    void TearDown() override {
        for (TTF_Font* font : {regular, bold, regularOutline, boldOutline})
            if (font) TTF_CloseFont(font);
        // Comes after the fonts are closed, since they depend on the library it shuts down.
        TTF_Quit();
    }

    // What labels showed before: SDL2_ttf's render in white, outlined over its black outline.
    SDL_Surface* Reference(TTF_Font* plain, TTF_Font* outlined, const std::string& text, int size, bool outline) {
        TTF_SetFontSize(plain, size);
        SDL_Surface* front = TTF_RenderUTF8_Blended(plain, text.c_str(), SDL_Color{255, 255, 255, 255});
        // Also hands a failed render back as null, for the caller to assert on. A surface that is
        // returned belongs to the caller, who frees it.
        if (!front || !outline) return front;
        const int width = SdlGlyphCache::OutlineWidth(size);
        TTF_SetFontSize(outlined, size);
        TTF_SetFontOutline(outlined, width);
        SDL_Surface* back = TTF_RenderUTF8_Blended(outlined, text.c_str(), SDL_Color{0, 0, 0, 255});
        // The outlined render is larger by the outline width on each side, so the white text is
        // shifted by that much to sit in the middle. With a width of 2, a 40 × 30 text lies at (2,
        // 2) in a 44 × 34 surface.
        SDL_Rect at{width, width, front->w, front->h};
        // Without blending, the transparent parts of the white text would overwrite the outline
        // beneath.
        SDL_SetSurfaceBlendMode(front, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(front, nullptr, back, &at);
        SDL_FreeSurface(front);
        return back;
    }

    TTF_Font* regular = nullptr;
    TTF_Font* bold = nullptr;
    TTF_Font* regularOutline = nullptr;
    TTF_Font* boldOutline = nullptr;
};

TEST_F(SdlGlyphCacheTest, ComposedTextMatchesSdlTtfsRender) {
    // One cache and one picture serve all 12 * 4 * 2 * 2 = 192 cases, so glyphs kept from earlier
    // cases, and a picture last used for a larger text, must not show in later ones.
    SdlGlyphCache glyphs(REGULAR, BOLD);
    const std::vector<std::string> texts = {
        "0123456789", "AV", "To", "Wave 12", "AVATAR Tokyo", " ", "  12  ", "Ça va, déjà ôté ü",
        "office waffle", "Score: 1,234 x2", "\xe2\x86\x92\xe2\x98\x83 ok", "a\xffz"};
    SdlGlyphCache::Picture picture;
    for (const std::string& text : texts)
        for (int size : {12, 31, 48, 96})
            for (bool isBold : {false, true})
                for (bool outline : {false, true}) {
                    SCOPED_TRACE("'" + text + "' at " + std::to_string(size) + (isBold ? " bold" : "") +
                                 (outline ? " outlined" : ""));
                    SDL_Surface* reference = Reference(isBold ? bold : regular, isBold ? boldOutline : regularOutline,
                                                       text, size, outline);
                    ASSERT_NE(reference, nullptr) << TTF_GetError();
                    ASSERT_TRUE(glyphs.Compose(text, isBold, size, outline, picture));
                    EXPECT_EQ(picture.width, reference->w);
                    EXPECT_EQ(picture.height, reference->h);
                    // A size mismatch is reported above without ending the test. Comparing anyway
                    // could read beyond the reference's pixels.
                    if (picture.width == reference->w && picture.height == reference->h) {
                        const Difference difference = Compare(picture, reference);
                        EXPECT_LE(difference.largest, 1) << difference.pixels << " pixels differ by more";
                    }
                    SDL_FreeSurface(reference);
                }
}

TEST_F(SdlGlyphCacheTest, OneFontFileDrawsBoldWithSdlTtfsSyntheticBold) {
    SdlGlyphCache glyphs(REGULAR, REGULAR);
    // Reference changes size and outline but not style, so setting bold once covers the whole
    // loop. SetUp opens new fonts for the next test.
    TTF_SetFontStyle(regular, TTF_STYLE_BOLD);
    TTF_SetFontStyle(regularOutline, TTF_STYLE_BOLD);
    SdlGlyphCache::Picture picture;
    for (const std::string& text : {std::string("Wave 12"), std::string("AV To")})
        for (bool outline : {false, true}) {
            SCOPED_TRACE(text + (outline ? " outlined" : ""));
            SDL_Surface* reference = Reference(regular, regularOutline, text, 40, outline);
            ASSERT_NE(reference, nullptr);
            ASSERT_TRUE(glyphs.Compose(text, true, 40, outline, picture));
            ASSERT_EQ(picture.width, reference->w);
            ASSERT_EQ(picture.height, reference->h);
            EXPECT_LE(Compare(picture, reference).largest, 1);
            SDL_FreeSurface(reference);
        }
}

TEST_F(SdlGlyphCacheTest, AnEmptyTextShowsNothingAndTheEdgeAfterATextIsClear) {
    SdlGlyphCache glyphs(REGULAR, BOLD);
    SdlGlyphCache::Picture picture;
    EXPECT_FALSE(glyphs.Compose("", false, 48, false, picture));
    EXPECT_EQ(picture.width, 0);
    ASSERT_TRUE(glyphs.Compose("MM", false, 48, true, picture));
    // Valid columns end at width - 1, so this reads one past the right edge and the next loop one
    // below the bottom. Both include the corner (width, height), and At must answer alpha 0 there.
    for (int y = 0; y <= picture.height; ++y) EXPECT_EQ(picture.At(picture.width, y) >> 24, 0u);
    for (int x = 0; x <= picture.width; ++x) EXPECT_EQ(picture.At(x, picture.height) >> 24, 0u);
}

}  // namespace
