// The sprite atlas as an accelerated renderer uses it: a picture too large for a page gets a
// texture of its own and its whole size as the region drawn from; the decoded pixels are let
// go, as only the software renderer keeps them.
#include "platform/sdl/SdlSpriteAtlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/SpriteLibrary.h"

namespace {

TEST(SdlSpriteAtlasTest, APictureLargerThanAPageIsDrawnFromItsWholeSize) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        SpriteLibrary library;
        library.LoadFolder(std::filesystem::path(SLIMELANE_TEST_ASSETS) / "sprites");
        const Sprite& background = library.Require("background/GameBackground", "test");
        ASSERT_GT(background.width, 1024);  // over half a page: a texture of its own
        SdlSpriteAtlas atlas(renderer, /*software=*/false);
        const SdlSpriteAtlas::Region& region = atlas.Get(background);
        ASSERT_NE(region.texture, nullptr);
        EXPECT_EQ(region.source.x, 0);
        EXPECT_EQ(region.source.y, 0);
        EXPECT_EQ(region.source.w, background.width);
        EXPECT_EQ(region.source.h, background.height);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
