// Sprites decoded on worker threads: every picture of the folder comes out with the pixels a
// plain decode gives, whether a worker decoded it or the asking thread did; a file that cannot
// be decoded, one outside the folder and one taken twice are refused with a reason; and an
// atlas fed by the decoder packs every sprite (the first drawn at once, the rest after frames).
#include "platform/sdl/SdlSpriteDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <thread>
#include <memory>

#include "platform/render/SpriteLibrary.h"
#include "platform/sdl/SdlSpriteAtlas.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path SPRITES = std::filesystem::path(SLIMELANE_TEST_ASSETS) / "sprites";

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

TEST(SdlSpriteDecoderTest, EveryPictureComesOutAsAPlainDecodeGivesIt) {
    SpriteLibrary library;
    library.LoadFolder(SPRITES);
    ASSERT_GT(library.All().size(), 10u);
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        SdlSpriteDecoder decoder(SPRITES, threads);
        EXPECT_EQ(decoder.FileCount(), static_cast<int>(library.All().size()));
        for (const Sprite& sprite : library.All()) {  // asked in the library's order, not the workers'
            ASSERT_TRUE(decoder.Has(sprite.file)) << sprite.file;
            std::string problem;
            SDL_Surface* decoded = decoder.Take(sprite.file, problem);
            ASSERT_NE(decoded, nullptr) << problem;
            EXPECT_TRUE(problem.empty()) << problem;
            SDL_Surface* read = IMG_Load(sprite.file.string().c_str());
            SDL_Surface* plain = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
            EXPECT_EQ(decoded->w, sprite.width);
            EXPECT_EQ(decoded->h, sprite.height);
            EXPECT_TRUE(SamePixels(decoded, plain)) << sprite.name;
            SDL_FreeSurface(plain);
            SDL_FreeSurface(read);
            SDL_FreeSurface(decoded);
        }
        EXPECT_EQ(decoder.DecodedCount(), decoder.FileCount());
    }
}

TEST(SdlSpriteDecoderTest, RefusesWhatItCannotGiveWithAReason) {
    TempDir dir;
    const std::filesystem::path broken = dir.Path() / "Broken.png";
    std::ofstream(broken) << "not a picture";
    const std::filesystem::path good = dir.Path() / "sub" / "Good.png";
    std::filesystem::create_directories(good.parent_path());
    std::filesystem::copy_file(SPRITES / "blocks" / "Water1.png", good);
    SdlSpriteDecoder decoder(dir.Path(), 2);
    EXPECT_EQ(decoder.FileCount(), 2);
    struct Case {
        std::filesystem::path file;
        bool decoded;
        const char* problemHas;
    };
    const Case cases[] = {
        {broken, false, "cannot read"},
        {dir.Path() / "sub" / ".." / "sub" / "Good.png", true, ""},  // the same file, spelt otherwise
        {good, false, "was taken already"},
        {dir.Path() / "Missing.png", false, "is not among the decoded pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string problem;
        SDL_Surface* surface = decoder.Take(c.file, problem);
        EXPECT_EQ(surface != nullptr, c.decoded);
        EXPECT_NE(problem.find(c.problemHas), std::string::npos) << problem;
        SDL_FreeSurface(surface);
    }
}

TEST(SdlSpriteDecoderTest, AnAtlasFedByTheDecoderPacksEverySprite) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        SpriteLibrary library;
        library.LoadFolder(SPRITES);
        SdlSpriteAtlas atlas(renderer, /*software=*/true);
        atlas.UseDecoder(std::make_unique<SdlSpriteDecoder>(SPRITES, 3));
        ASSERT_TRUE(atlas.Decoding());
        // The first frame draws one sprite: it is packed at once.
        const Sprite& first = library.Require("blocks/Water1", "test");
        const SdlSpriteAtlas::Region& region = atlas.Get(first);
        ASSERT_NE(region.texture, nullptr);
        EXPECT_EQ(region.source.w, first.width);
        // After each frame a few more, until the decoder is done with.
        int frames = 0;
        while (atlas.Decoding()) {
            atlas.PackDecoded(library, 0.002);
            ASSERT_LT(++frames, 10000000);
            std::this_thread::yield();  // the workers are still decoding
        }
        for (const Sprite& sprite : library.All()) {
            SCOPED_TRACE(sprite.name);
            const SdlSpriteAtlas::Region& packed = atlas.Get(sprite);
            ASSERT_NE(packed.texture, nullptr);
            EXPECT_EQ(packed.source.w, sprite.width);
            EXPECT_EQ(packed.source.h, sprite.height);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
