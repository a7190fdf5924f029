// The game scene drawn with the software renderer as the window draws it: once its static
// layers are cached (the background, the lane's tiles), a frame looks the same as the same
// moment drawn sprite by sprite, with slimes walking and decorations drifting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlOffscreenBackend.h"
#include "scenes/Scenes.h"
#include "support/GameFixture.h"

namespace {

constexpr int WIDTH = 1280, HEIGHT = 592;

class GameSceneDrawTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        EngineDef def;
        def.seed = 7;
        def.dataDirectory = dataDir.Path();
        def.assetDirectory = SLIMELANE_TEST_ASSETS;
        engine = std::make_unique<Engine>(def);
        std::string error;
        backend = SdlOffscreenBackend::Create(WIDTH, HEIGHT, std::filesystem::path(SLIMELANE_TEST_ASSETS) / "fonts",
                                              error);
        ASSERT_TRUE(backend) << error;
        engine->SetBackend(backend.get());
        engine->LoadMedia();
        Scenes::RegisterAll(*engine, assets);
        ASSERT_TRUE(engine->LoadSceneNow("Game"));
    }
    void TearDown() override {
        engine.reset();
        backend.reset();
        GameFixture::TearDown();
    }
    std::vector<uint32_t> Picture() const {
        std::vector<uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(WIDTH) * HEIGHT);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) pixels.push_back(backend->PixelAt(x, y));
        return pixels;
    }
    std::unique_ptr<SdlOffscreenBackend> backend;
};

TEST_F(GameSceneDrawTest, AFrameFromCachedLayersLooksAsIfDrawnSpriteBySprite) {
    for (int second = 0; second < 3; ++second) {
        Frames(60);  // the first wave walks in; clouds and birds drift
        EXPECT_GT(backend->Drawer().CachedWorldCommands(), 10u) << "the lane's tiles are cached";
        const std::vector<uint32_t> cached = Picture();
        SdlStaticLayerCache& layers = backend->Drawer().StaticLayers();
        layers.SetEnabled(false);
        backend->Render(*engine);
        const std::vector<uint32_t> plain = Picture();
        layers.SetEnabled(true);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < plain.size(); ++i)
            for (int shift : {0, 8, 16})
                if (std::abs(int((cached[i] >> shift) & 0xff) - int((plain[i] >> shift) & 0xff)) > 1) {
                    ++differ;
                    break;
                }
        EXPECT_EQ(differ, 0u) << "after " << second + 1 << " s";
    }
}

}  // namespace
