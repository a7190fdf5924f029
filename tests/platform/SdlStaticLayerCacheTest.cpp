// The drawer's static layers, drawn offscreen with the software renderer: a frame that takes
// the background and a run of tiles from cached pictures looks the same as the frame drawn
// sprite by sprite, also in the frame right after a cached sprite changes, and the cached
// pictures are used at all (what is still is not drawn again).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlOffscreenBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

namespace {

constexpr int WIDTH = 320, HEIGHT = 160;

// Public, so that the table of changes below can reach into the lane.
class SdlStaticLayerCacheTest : public ::testing::Test {
public:
    void SetUp() override {
        EngineDef def;
        def.dataDirectory = data.Path();
        def.loadPreferences = false;
        engine = std::make_unique<Engine>(def);
        std::string error;
        backend = SdlOffscreenBackend::Create(WIDTH, HEIGHT, std::filesystem::path(SLIMELANE_TEST_ASSETS) / "fonts", error);
        ASSERT_TRUE(backend) << error;
        engine->SetBackend(backend.get());
    }
    void TearDown() override {
        engine.reset();
        backend.reset();
    }

    // A 32 × 32 sprite: `alpha` 255 everywhere (an opaque tile) or a disc with a soft edge.
    const Sprite& MakeSpriteFile(const std::string& name, uint32_t rgb, bool opaque) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16);
                const auto alpha = static_cast<Uint8>(opaque ? 255 : std::clamp(16 - d, 0.0f, 1.0f) * 255);
                const auto shade = static_cast<Uint8>(x * 4 + y * 2);  // a gradient: a shifted copy shows
                auto* row = static_cast<Uint32*>(surface->pixels) + y * surface->pitch / 4;
                row[x] = SDL_MapRGBA(surface->format, static_cast<Uint8>((rgb >> 16) ^ shade), (rgb >> 8) & 0xff,
                                     static_cast<Uint8>((rgb & 0xff) ^ shade), alpha);
            }
        const auto file = images.Path() / (name + ".png");
        EXPECT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0);
        SDL_FreeSurface(surface);
        Sprite sprite;
        sprite.name = name;
        sprite.file = file;
        sprite.width = sprite.height = 32;
        return engine->Sprites().Add(sprite);
    }

    SpriteRenderer& MakeSprite(const Sprite& sprite, Vec3 position, Vec3 scale, int32_t layer, int32_t order = 0) {
        GameObject& object = engine->CreateObject(sprite.name);
        object.transform.localPosition = position;
        object.transform.localScale = scale;
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>(&sprite);
        renderer.sortingLayer = layer;
        renderer.sortingOrder = order;
        return renderer;
    }

    // A lane in small: an opaque background over the whole view, a drifting cloud behind a
    // block of 6 × 4 opaque tiles (slightly scaled, as tiles drawn at the screen's scale
    // are), and walkers over the tiles.
    void BuildLane() {
        camera = &engine->CreateObject("Camera").AddComponent<Camera>();
        camera->orthographicSize = 5;  // 16 px per unit on a 160-px-high screen
        camera->clearColor = {0.2f, 0.3f, 0.4f, 1};
        const Sprite& sky = MakeSpriteFile("Sky", 0x80c0ff, true);
        const Sprite& grass = MakeSpriteFile("Grass", 0x40a040, true);
        const Sprite& cloud = MakeSpriteFile("Cloud", 0xffffff, false);
        const Sprite& slime = MakeSpriteFile("Slime", 0x30d0a0, false);
        MakeSprite(sky, {0, 0, 0}, {24, 12, 1}, 0, -100);
        clouds.push_back(&MakeSprite(cloud, {-4, 1, 0}, {1.5f, 1.5f, 1}, 0, -50));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                tiles.push_back(&MakeSprite(grass, {-2.5f + x * 1.05f, -2 + y * 1.05f, 0}, {1.05f, 1.05f, 1}, 0));
        for (int i = 0; i < 3; ++i) walkers.push_back(&MakeSprite(slime, {-1.0f + i, 0, 0}, {1, 1, 1}, 1));
    }

    // Moves what moves in the lane a little, once per frame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            for (SpriteRenderer* c : clouds) c->GetTransform().localPosition.x += 0.05f;
            for (SpriteRenderer* w : walkers) w->GetTransform().localPosition.y += 0.03f;
            engine->StepFixed();
        }
    }

    std::vector<uint32_t> Picture() const {
        std::vector<uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(WIDTH) * HEIGHT);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) pixels.push_back(backend->PixelAt(x, y));
        return pixels;
    }

    // The frame just drawn, then the same state drawn again without static layers: the
    // number of pixels that differ by more than one step in a channel, and where the first is.
    std::string DifferenceFromAnUncachedDraw() {
        const std::vector<uint32_t> cached = Picture();
        SdlStaticLayerCache& layers = backend->Drawer().StaticLayers();
        layers.SetEnabled(false);
        backend->Render(*engine);
        const std::vector<uint32_t> plain = Picture();
        layers.SetEnabled(true);
        std::size_t differ = 0;
        std::string first;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            bool near = true;
            for (int shift : {0, 8, 16})
                if (std::abs(int((cached[i] >> shift) & 0xff) - int((plain[i] >> shift) & 0xff)) > 1) near = false;
            if (near) continue;
            if (differ++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, " first at (%zu, %zu): %06x cached, %06x drawn", i % WIDTH, i / WIDTH,
                              cached[i], plain[i]);
                first = text;
            }
        }
        return std::to_string(differ) + " pixels differ" + first;
    }

    TempDir data, images;
    std::unique_ptr<SdlOffscreenBackend> backend;
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    std::vector<SpriteRenderer*> clouds, tiles, walkers;
};

const std::string SAME = "0 pixels differ";

TEST_F(SdlStaticLayerCacheTest, StillLayersAreTakenFromCachedPicturesThatLookAsIfDrawn) {
    BuildLane();
    Frames(SdlStaticLayerCache::STEADY_FRAMES + 5);
    const SdlStaticLayerCache& layers = backend->Drawer().StaticLayers();
    // The background and the 24 tiles come from pictures; the cloud between them and the
    // walkers are drawn (the cloud only where no tile hides it: here, nowhere).
    EXPECT_EQ(backend->Drawer().CachedWorldCommands(), 1u + tiles.size());
    EXPECT_EQ(backend->Drawer().WorldCommandsDrawn(), clouds.size() + walkers.size());
    EXPECT_EQ(DifferenceFromAnUncachedDraw(), SAME);

    // Once drawn, the pictures are not drawn again while nothing cached changes.
    const uint64_t redraws = layers.Redraws();
    Frames(20);
    EXPECT_EQ(layers.Redraws(), redraws);
    EXPECT_EQ(DifferenceFromAnUncachedDraw(), SAME);
}

TEST_F(SdlStaticLayerCacheTest, ACachedSpriteThatChangesIsDrawnAsItIsNowInThatFrame) {
    const std::vector<std::pair<std::string, std::function<void(SdlStaticLayerCacheTest&)>>> changes{
        {"a tile moves", [](SdlStaticLayerCacheTest& t) { t.tiles[7]->GetTransform().localPosition.x += 0.4f; }},
        {"a tile is tinted", [](SdlStaticLayerCacheTest& t) { t.tiles[3]->color = {1, 0.5f, 0.5f, 1}; }},
        {"a tile fades", [](SdlStaticLayerCacheTest& t) { t.tiles[3]->color = {1, 1, 1, 0.5f}; }},
        {"a tile goes", [](SdlStaticLayerCacheTest& t) { t.tiles[10]->GetGameObject().SetActive(false); }},
        {"a tile is mirrored", [](SdlStaticLayerCacheTest& t) { t.tiles[0]->flipX = true; }},
        {"a tile grows", [](SdlStaticLayerCacheTest& t) { t.tiles[12]->GetTransform().localScale = {1.5f, 1.5f, 1}; }},
        {"a tile turns", [](SdlStaticLayerCacheTest& t) { t.tiles[5]->GetTransform().localRotation = 30; }},
        {"a tile shows another picture", [](SdlStaticLayerCacheTest& t) { t.tiles[2]->sprite = t.walkers[0]->sprite; }},
        {"the background moves", [](SdlStaticLayerCacheTest& t) { t.engine->FindObject("Sky")->transform.localPosition.x += 1; }},
        {"a walker steps under the tiles", [](SdlStaticLayerCacheTest& t) {
             t.walkers[1]->sortingLayer = 0;
             t.walkers[1]->sortingOrder = -75;  // over the sky, under the cloud and the tiles
         }},
        {"something appears under the background", [](SdlStaticLayerCacheTest& t) {
             t.MakeSprite(*t.walkers[0]->sprite, {0, 0, 0}, {1, 1, 1}, 0, -200);
         }},
        {"the camera moves", [](SdlStaticLayerCacheTest& t) { t.camera->GetTransform().localPosition.x += 0.3f; }},
        {"the camera zooms", [](SdlStaticLayerCacheTest& t) { t.camera->orthographicSize = 4; }},
        {"the viewport shrinks", [](SdlStaticLayerCacheTest& t) { t.camera->rect = {0.1f, 0, 0.8f, 1}; }},
        {"the clear colour changes", [](SdlStaticLayerCacheTest& t) { t.camera->clearColor = {1, 0, 0, 1}; }},
    };
    BuildLane();
    for (const auto& [what, change] : changes) {
        Frames(SdlStaticLayerCache::STEADY_FRAMES + 2);
        ASSERT_GE(backend->Drawer().CachedWorldCommands(), 1u) << what;
        change(*this);
        Frames(1);
        EXPECT_EQ(DifferenceFromAnUncachedDraw(), SAME) << what;
        // And once the change has held still long enough to be cached again.
        Frames(SdlStaticLayerCache::STEADY_FRAMES + 2);
        EXPECT_EQ(DifferenceFromAnUncachedDraw(), SAME) << what << ", cached again";
    }
}

// Sprites drawn under the tiles' picture that come and go (slimes spawned and dying between
// the sky and the tiles) move the tiles' commands along the list: the picture stays, is not
// drawn again, and the frames look as if drawn sprite by sprite.
TEST_F(SdlStaticLayerCacheTest, SpritesComingAndGoingUnderACachedRunLeaveItsPicture) {
    BuildLane();
    std::vector<SpriteRenderer*> under;
    const Sprite& slime = *walkers[0]->sprite;
    const auto add = [&](int count) {  // walkers, so they move every frame
        for (int i = 0; i < count; ++i) {
            under.push_back(&MakeSprite(slime, {-3.0f + static_cast<float>(under.size()), -1, 0}, {1, 1, 1}, 0,
                                        -60 + static_cast<int32_t>(under.size())));
            walkers.push_back(under.back());
        }
    };
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"one comes", [&] { add(1); }},
        {"two more come", [&] { add(2); }},
        {"one goes while another walks on", [&] {
             under[1]->GetGameObject().SetActive(false);
             under[0]->GetTransform().localPosition.x += 0.5f;
         }},
        {"all go", [&] {
             for (SpriteRenderer* sprite : under) sprite->GetGameObject().SetActive(false);
         }},
    };
    const SdlStaticLayerCache& layers = backend->Drawer().StaticLayers();
    for (const auto& [what, change] : changes) {
        Frames(SdlStaticLayerCache::STEADY_FRAMES + 5);
        ASSERT_EQ(backend->Drawer().CachedWorldCommands(), 1u + tiles.size()) << what;
        const uint64_t redraws = layers.Redraws();
        change();
        Frames(2);
        EXPECT_EQ(backend->Drawer().CachedWorldCommands(), 1u + tiles.size()) << what;
        EXPECT_EQ(layers.Redraws(), redraws) << what;
        EXPECT_EQ(DifferenceFromAnUncachedDraw(), SAME) << what;  // (which starts the cache afresh)
    }
}

// A run of tiles that is not opaque all over (gaps between the tiles) cannot stand for what
// lies below it: the frame draws the tiles one by one, and the cloud shows through the gaps.
TEST_F(SdlStaticLayerCacheTest, ARunWithGapsIsDrawnSpriteBySprite) {
    BuildLane();
    for (SpriteRenderer* tile : tiles) tile->GetTransform().localScale = {0.8f, 0.8f, 1};
    clouds[0]->GetTransform().localPosition = {-2.5f, -0.5f, 0};
    Frames(SdlStaticLayerCache::STEADY_FRAMES + 5);
    EXPECT_EQ(backend->Drawer().CachedWorldCommands(), 1u) << "the background only";
    EXPECT_EQ(DifferenceFromAnUncachedDraw(), SAME);
}

// Still UI pictures over the moving lane (a board of 16 cells with gaps between them) are
// copied from a cached picture, blended in the gaps, and follow a change of one's tint at once.
TEST_F(SdlStaticLayerCacheTest, StillPicturesOfTheCanvasAreCachedAndLookAsIfDrawn) {
    BuildLane();
    const Sprite& cell = MakeSpriteFile("Cell", 0xf0d0a0, true);
    GameObject& canvasObject = engine->CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>().referenceResolution = {WIDTH, HEIGHT};
    std::vector<Image*> cells;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            GameObject& object = engine->CreateObject("Cell", &canvasObject.transform);
            RectTransform& rect = object.AddComponent<RectTransform>();
            rect.SetAnchors({0.3f + x * 0.1f, 0.1f + y * 0.2f}, {0.39f + x * 0.1f, 0.28f + y * 0.2f});
            rect.sizeDelta = {0, 0};
            cells.push_back(&object.AddComponent<Image>(&cell));
        }
    Frames(SdlStaticLayerCache::STEADY_FRAMES + 5);
    EXPECT_EQ(backend->Drawer().CachedUiCommands(), cells.size());
    EXPECT_EQ(DifferenceFromAnUncachedDraw(), SAME);
    cells[5]->color = {0.6f, 0.8f, 1, 1};
    Frames(1);
    EXPECT_EQ(backend->Drawer().CachedUiCommands(), 0u);
    EXPECT_EQ(DifferenceFromAnUncachedDraw(), SAME) << "the frame of the change";
    Frames(SdlStaticLayerCache::STEADY_FRAMES + 2);
    EXPECT_EQ(backend->Drawer().CachedUiCommands(), cells.size());
    EXPECT_EQ(DifferenceFromAnUncachedDraw(), SAME) << "cached again";
}

}  // namespace
