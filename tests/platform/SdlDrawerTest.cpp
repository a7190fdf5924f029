// The SDL drawing backend, drawn offscreen with the software renderer (no display): camera
// viewports and their bars, sprite sorting, UI images with fills in the bottom-left screen
// convention, and the label text cache.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlOffscreenBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

namespace {

constexpr uint32_t BLACK = 0x000000, RED = 0xff0000, GREEN = 0x00ff00, BLUE = 0x0000ff;

class SdlDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineDef def;
        def.dataDirectory = data.Path();
        def.loadPreferences = false;
        engine = std::make_unique<Engine>(def);
        std::string error;
        backend = SdlOffscreenBackend::Create(200, 100, std::filesystem::path(SLIMELANE_TEST_ASSETS) / "fonts", error);
        ASSERT_TRUE(backend) << error;
        engine->SetBackend(backend.get());
    }
    void TearDown() override {
        engine.reset();  // objects go before the backend that drew them
        backend.reset();
    }

    // Writes a 32 × 32 surface as the PNG of a sprite named `name` (freeing the surface) and
    // adds the sprite to the engine's library.
    const Sprite& SavedSprite(const std::string& name, SDL_Surface* surface) {
        const auto file = images.Path() / (name + ".png");
        EXPECT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0);
        SDL_FreeSurface(surface);
        Sprite sprite;
        sprite.name = name;
        sprite.file = file;
        sprite.width = sprite.height = 32;
        return engine->Sprites().Add(sprite);
    }

    // A sprite of one solid colour, 32 × 32 px at 32 px per unit: one world unit square.
    const Sprite& SolidSprite(const std::string& name, uint32_t rgb) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 255));
        return SavedSprite(name, surface);
    }

    // A 32 × 32 sprite whose colour and alpha change across it (a copy drawn from the wrong
    // pixels, or shifted by one, would not look the same).
    const Sprite& GradientSprite(const std::string& name) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                auto* row = static_cast<Uint32*>(surface->pixels) + y * surface->pitch / 4;
                row[x] = SDL_MapRGBA(surface->format, static_cast<Uint8>(x * 8), static_cast<Uint8>(y * 8),
                                     static_cast<Uint8>(255 - x * 4), static_cast<Uint8>(128 + y * 4));
            }
        return SavedSprite(name, surface);
    }

    // A 32 × 32 sprite of four solid quarters: red top-left, green top-right, blue bottom-left,
    // white bottom-right (a mirror in either direction, or none, shows).
    const Sprite& QuarterSprite(const std::string& name) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint32_t rgb = y < 16 ? (x < 16 ? RED : GREEN) : (x < 16 ? BLUE : 0xffffff);
                auto* row = static_cast<Uint32*>(surface->pixels) + y * surface->pitch / 4;
                row[x] = SDL_MapRGBA(surface->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 255);
            }
        return SavedSprite(name, surface);
    }

    // A camera 10 world units high over the origin, drawing into `viewport` (0..1 of the screen).
    Camera& MakeCamera(Rect viewport, Rgba clear = {0, 0, 0, 1}) {
        Camera& camera = engine->CreateObject("Camera").AddComponent<Camera>();
        camera.rect = viewport;
        camera.clearColor = clear;
        return camera;
    }

    SpriteRenderer& MakeSprite(const Sprite& sprite, Vec3 position, float scale = 1) {
        GameObject& object = engine->CreateObject(sprite.name);
        object.transform.localPosition = position;
        object.transform.localScale = {scale, scale, 1};
        return object.AddComponent<SpriteRenderer>(&sprite);
    }

    // A canvas at the screen's own pixel scale (reference resolution = screen size).
    GameObject& MakeCanvas() {
        GameObject& object = engine->CreateObject("Canvas");
        object.AddComponent<RectTransform>();
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.referenceResolution = {200, 100};
        return object;
    }

    GameObject& MakeUi(GameObject& parent, const std::string& name, Vec2 min, Vec2 max) {
        GameObject& object = engine->CreateObject(name, &parent.transform);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors(min, max);
        rect.sizeDelta = {0, 0};
        return object;
    }

    uint32_t Pixel(int x, int yFromTop) const { return backend->PixelAt(x, yFromTop); }

    // Every channel of two 0xRRGGBB pixels within one step (copies are filtered or rounded).
    static bool Near(uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 1) return false;
        return true;
    }

    TempDir data, images;
    std::unique_ptr<SdlOffscreenBackend> backend;
    std::unique_ptr<Engine> engine;
};

TEST_F(SdlDrawerTest, CameraClearsTheWholeScreenAndDrawsOnlyInsideItsViewport) {
    MakeCamera({0.25f, 0, 0.5f, 1});
    MakeSprite(SolidSprite("Red", RED), {0, 0, 0}, 40);  // far larger than the view
    engine->StepFixed();

    EXPECT_EQ(Pixel(10, 50), BLACK) << "left bar";
    EXPECT_EQ(Pixel(45, 10), BLACK) << "left bar, near the viewport";
    EXPECT_EQ(Pixel(190, 90), BLACK) << "right bar";
    EXPECT_EQ(Pixel(155, 50), BLACK) << "right bar, near the viewport";
    EXPECT_EQ(Pixel(55, 50), RED);
    EXPECT_EQ(Pixel(100, 2), RED);
    EXPECT_EQ(Pixel(145, 97), RED);
}

TEST_F(SdlDrawerTest, SpritesArePlacedInWorldUnitsWithYUp) {
    // 10 units high on a 100-px-high viewport of 200 px: 10 px per unit, origin at (100, 50).
    MakeCamera({0, 0, 1, 1}, {0, 0, 1, 1});
    MakeSprite(SolidSprite("Red", RED), {3, 2, 0});  // a 10-px square centred at (130, 30 from the top)
    engine->StepFixed();

    EXPECT_EQ(Pixel(130, 30), RED);
    EXPECT_EQ(Pixel(126, 26), RED);
    EXPECT_EQ(Pixel(133, 33), RED);
    EXPECT_EQ(Pixel(130, 70), BLUE) << "y grows upward in the world";
    EXPECT_EQ(Pixel(137, 30), BLUE);
    EXPECT_EQ(Pixel(100, 50), BLUE);
}

TEST_F(SdlDrawerTest, SpritesSortByLayerOrderCustomAxisThenCreation) {
    struct Case {
        const char* what;
        int32_t layerA, orderA;
        float yA;
        int32_t layerB, orderB;
        float yB;
        bool customAxis;
        uint32_t onTop;  // A is red, B is green; A is made first
    };
    const Case cases[] = {
        {"same everything: the later one on top", 0, 0, 0, 0, 0, 0, false, GREEN},
        {"higher layer on top", 1, 0, 0, 0, 5, 0, false, RED},
        {"higher order on top", 0, 3, 0, 0, 2, 0, false, RED},
        {"custom axis: lower y in front", 0, 0, -0.2f, 0, 0, 0.2f, true, RED},
        {"custom axis: higher y behind", 0, 0, 0.2f, 0, 0, -0.2f, true, GREEN},
        {"no custom axis: y is ignored", 0, 0, -0.2f, 0, 0, 0.2f, false, GREEN},
        {"order beats the axis", 0, 1, 0.2f, 0, 0, -0.2f, true, RED},
    };
    const Sprite& red = SolidSprite("Red", RED);
    const Sprite& green = SolidSprite("Green", GREEN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera& camera = MakeCamera({0, 0, 1, 1});
        if (c.customAxis) {
            camera.transparencySortMode = TransparencySortMode::CustomAxis;
            camera.transparencySortAxis = {0, 1, 0};
        }
        SpriteRenderer& a = MakeSprite(red, {0, c.yA, 0}, 3);
        a.sortingLayer = c.layerA;
        a.sortingOrder = c.orderA;
        SpriteRenderer& b = MakeSprite(green, {0, c.yB, 0}, 3);
        b.sortingLayer = c.layerB;
        b.sortingOrder = c.orderB;
        engine->StepFixed();
        EXPECT_EQ(Pixel(100, 50), c.onTop);
        engine->Destroy(camera.GetGameObject());
        engine->Destroy(a.GetGameObject());
        engine->Destroy(b.GetGameObject());
        engine->StepFixed();
    }
}

TEST_F(SdlDrawerTest, ARendererSwitchedOffAndOnAgainDrawsInItsCreationOrder) {
    MakeCamera({0, 0, 1, 1});
    SpriteRenderer& red = MakeSprite(SolidSprite("Red", RED), {0, 0, 0}, 3);
    SpriteRenderer& green = MakeSprite(SolidSprite("Green", GREEN), {0, 0, 0}, 3);
    engine->StepFixed();
    ASSERT_EQ(Pixel(100, 50), GREEN) << "made later, on top";

    red.SetEnabled(false);
    red.SetEnabled(true);
    engine->StepFixed();
    EXPECT_EQ(Pixel(100, 50), GREEN) << "enabled again, still under";
    red.GetGameObject().SetActive(false);
    engine->StepFixed();
    red.GetGameObject().SetActive(true);
    engine->StepFixed();
    EXPECT_EQ(Pixel(100, 50), GREEN) << "its object switched on again, still under";
    // A renderer added later to the older object draws with that object, under the newer one.
    red.GetGameObject().AddComponent<SpriteRenderer>(&SolidSprite("Blue", BLUE));
    engine->StepFixed();
    EXPECT_EQ(Pixel(100, 50), GREEN);
    green.SetEnabled(false);
    engine->StepFixed();
    EXPECT_EQ(Pixel(100, 50), BLUE) << "over the red one of its own object";
}

TEST_F(SdlDrawerTest, SpritesOfASwitchedOffParentDisabledOrGoingAreNotDrawn) {
    struct Case {
        const char* what;
        void (*hide)(Engine& engine, GameObject& parent, SpriteRenderer& sprite);
        void (*show)(Engine& engine, GameObject& parent, SpriteRenderer& sprite);  // nullptr: gone for good
    };
    const Case cases[] = {
        {"the parent switched off", [](Engine&, GameObject& parent, SpriteRenderer&) { parent.SetActive(false); },
         [](Engine&, GameObject& parent, SpriteRenderer&) { parent.SetActive(true); }},
        {"the grandparent switched off",
         [](Engine&, GameObject& parent, SpriteRenderer&) {
             parent.transform.Parent()->GetGameObject().SetActive(false);
         },
         [](Engine&, GameObject& parent, SpriteRenderer&) {
             parent.transform.Parent()->GetGameObject().SetActive(true);
         }},
        {"moved under a switched-off object",
         [](Engine& engine, GameObject&, SpriteRenderer& sprite) {
             GameObject& off = engine.CreateObject("Off");
             off.SetActive(false);
             sprite.GetTransform().SetParent(&off.transform);
         },
         [](Engine&, GameObject& parent, SpriteRenderer& sprite) {
             sprite.GetTransform().SetParent(&parent.transform);
         }},
        {"the renderer disabled", [](Engine&, GameObject&, SpriteRenderer& sprite) { sprite.SetEnabled(false); },
         [](Engine&, GameObject&, SpriteRenderer& sprite) { sprite.SetEnabled(true); }},
        {"no sprite", [](Engine&, GameObject&, SpriteRenderer& sprite) { sprite.sprite = nullptr; }, nullptr},
        {"the parent destroyed in this frame",
         [](Engine& engine, GameObject& parent, SpriteRenderer&) { engine.Destroy(parent); }, nullptr},
    };
    const Sprite& red = SolidSprite("Red", RED);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera& camera = MakeCamera({0, 0, 1, 1}, {0, 0, 1, 1});
        GameObject& grandparent = engine->CreateObject("Grandparent");
        GameObject& parent = engine->CreateObject("Parent", &grandparent.transform);
        GameObject& child = engine->CreateObject("Child", &parent.transform);
        child.transform.localScale = {3, 3, 1};
        SpriteRenderer& sprite = child.AddComponent<SpriteRenderer>(&red);
        engine->StepFixed();
        ASSERT_EQ(Pixel(100, 50), RED);
        c.hide(*engine, parent, sprite);
        engine->StepFixed();
        EXPECT_EQ(Pixel(100, 50), BLUE);
        if (c.show) {
            c.show(*engine, parent, sprite);
            engine->StepFixed();
            EXPECT_EQ(Pixel(100, 50), RED) << "shown again";
        }
        engine->Destroy(camera.GetGameObject());
        if (!grandparent.IsDestroyPending()) engine->Destroy(grandparent);
        if (GameObject* off = engine->FindObject("Off")) engine->Destroy(*off);
        engine->StepFixed();
    }
}

TEST_F(SdlDrawerTest, CamerasDrawInDepthOrderAndEachClearsTheScreen) {
    // The later camera (higher depth) clears everything the first one drew.
    Camera& front = MakeCamera({0.5f, 0, 0.5f, 1}, {0, 0, 1, 1});
    front.depth = 2;
    Camera& back = MakeCamera({0, 0, 1, 1}, {0, 1, 0, 1});
    back.depth = 1;
    engine->StepFixed();
    EXPECT_EQ(Pixel(20, 50), BLUE);
    EXPECT_EQ(Pixel(180, 50), BLUE);
}

TEST_F(SdlDrawerTest, UiImagesUseTheBottomLeftOriginAndTheirFillAmount) {
    struct Case {
        const char* what;
        FillMethod method;
        bool fromEnd;
        int filledX, filledY, emptyX, emptyY;  // pixels, y from the top
    };
    const Case cases[] = {
        {"no fill", FillMethod::None, false, 5, 95, 95, 95},
        {"horizontal from the left", FillMethod::Horizontal, false, 10, 90, 90, 90},
        {"horizontal from the right", FillMethod::Horizontal, true, 90, 90, 10, 90},
        {"vertical from the bottom", FillMethod::Vertical, false, 50, 95, 50, 55},
        {"vertical from the top", FillMethod::Vertical, true, 50, 55, 50, 95},
    };
    const Sprite& green = SolidSprite("Green", GREEN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeCamera({0, 0, 1, 1});
        GameObject& canvas = MakeCanvas();
        // The lower-left quarter of the screen: x 0..100, y 50..100 from the top.
        GameObject& gauge = MakeUi(canvas, "Gauge", {0, 0}, {0.5f, 0.5f});
        Image& image = gauge.AddComponent<Image>(&green);
        image.fillMethod = c.method;
        image.fillFromEnd = c.fromEnd;
        image.fillAmount = c.method == FillMethod::None ? 0.1f : 0.5f;  // ignored without a method
        engine->StepFixed();
        EXPECT_EQ(Pixel(c.filledX, c.filledY), GREEN);
        if (c.method != FillMethod::None) {
            EXPECT_EQ(Pixel(c.emptyX, c.emptyY), BLACK);
        }
        EXPECT_EQ(Pixel(50, 25), BLACK) << "the upper half stays empty";
        engine->Destroy(canvas);
        engine->Destroy(*engine->FindObject("Camera"));
        engine->StepFixed();
    }
}

// A popup's dimmer: a picture of one colour stretched over the whole screen and tinted
// see-through darkens what is under it as a tinted picture of varied pixels does where its
// pixels are the same (the software renderer fills a rectangle for the first).
TEST_F(SdlDrawerTest, AOneColourPictureStretchedAndTintedDimsLikeAnyPicture) {
    const Sprite& white = SolidSprite("White", 0xffffff);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    static_cast<Uint32*>(surface->pixels)[0] = SDL_MapRGBA(surface->format, 0, 0, 0, 255);  // one corner differs
    const Sprite& nearlyWhite = SavedSprite("NearlyWhite", surface);
    const auto dimmed = [&](const Sprite& sprite, Rgba tint) {
        MakeCamera({0, 0, 1, 1});
        MakeSprite(SolidSprite("Under", 0xc08040), {0, 0, 0}, 40);  // covers the view
        GameObject& canvas = MakeCanvas();
        Image& dim = MakeUi(canvas, "Dim", {0, 0}, {1, 1}).AddComponent<Image>(&sprite);
        dim.color = tint;
        engine->StepFixed();
        const uint32_t pixel = Pixel(100, 50);
        engine->Destroy(canvas);
        engine->Destroy(*engine->FindObject("Camera"));
        engine->Destroy(*engine->FindObject("Under"));
        engine->StepFixed();
        return pixel;
    };
    for (const Rgba tint : {Rgba{0, 0, 0, 0.55f}, Rgba{1, 0.5f, 0.25f, 0.3f}, Rgba{0.2f, 0.4f, 0.6f, 1}}) {
        SCOPED_TRACE(testing::Message() << tint.r << " " << tint.g << " " << tint.b << " " << tint.a);
        const uint32_t flat = dimmed(white, tint), varied = dimmed(nearlyWhite, tint);
        for (int shift : {0, 8, 16})  // within the rounding of a tint baked into a copy
            EXPECT_NEAR(int((flat >> shift) & 0xff), int((varied >> shift) & 0xff), 2)
                << std::hex << flat << " vs " << varied;
        const auto expect = [&](int shift, float under, float tinted) {
            const int want = static_cast<int>(std::lround(under * (1 - tint.a) + 255 * tinted * tint.a));
            EXPECT_NEAR(int((flat >> shift) & 0xff), want, 2) << "channel at bit " << shift;
        };
        expect(16, 0xc0, tint.r);
        expect(8, 0x80, tint.g);
        expect(0, 0x40, tint.b);
    }
}

TEST_F(SdlDrawerTest, UiDrawsOverTheWorldParentFirstWithPlainRectanglesInTheirColour) {
    MakeCamera({0, 0, 1, 1});
    MakeSprite(SolidSprite("Red", RED), {0, 0, 0}, 40);
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeUi(canvas, "Panel", {0, 0}, {1, 1});
    panel.AddComponent<Image>().color = {0, 0, 1, 1};
    GameObject& corner = MakeUi(panel, "Corner", {0.5f, 0.5f}, {1, 1});  // the upper-right quarter
    corner.AddComponent<Image>().color = {0, 1, 0, 1};
    engine->StepFixed();
    EXPECT_EQ(Pixel(20, 80), BLUE);
    EXPECT_EQ(Pixel(180, 20), GREEN);
}

// The keyboard's focus ring: drawn round the focused button, over the canvases, only while
// it shows (after a key, until the pointer is used).
TEST_F(SdlDrawerTest, TheFocusRingIsDrawnRoundTheFocusedButtonWhileItShows) {
    MakeCamera({0, 0, 1, 1});
    GameObject& canvas = MakeCanvas();
    canvas.AddComponent<FocusScope>();
    GameObject& panel = MakeUi(canvas, "Panel", {0, 0}, {1, 1});
    panel.AddComponent<Image>().color = {0, 0, 1, 1};
    GameObject& button = engine->CreateObject("Button", &panel.transform);
    button.AddComponent<RectTransform>().sizeDelta = {60, 30};  // 70..130 × 35..65
    button.AddComponent<Image>().color = {0, 1, 0, 1};
    button.AddComponent<Button>();
    engine->Focus().style.color = {1, 0, 0, 1};
    engine->StepFixed();
    // From the button outward: 6 px of padding, an edge (3 px), the ring (8 px), an edge, so
    // the ring runs from about 54 to 62 px on the left.
    EXPECT_EQ(Pixel(58, 50), BLUE) << "no ring before a key";

    engine->GetInput().QueueKey(Key::Tab, true);
    engine->StepFixed();
    ASSERT_NE(engine->Focus().Focused(), nullptr);
    EXPECT_EQ(Pixel(58, 50), RED);
    EXPECT_EQ(Pixel(141, 50), RED) << "right of it";
    EXPECT_EQ(Pixel(100, 23), RED) << "above it";
    EXPECT_EQ(Pixel(100, 50), GREEN) << "the button itself";
    EXPECT_EQ(Pixel(68, 50), BLUE) << "the padding";
    EXPECT_EQ(Pixel(40, 50), BLUE) << "outside the ring";
    // Its picture is drawn once and copied while the ring stays where it is: SDL's geometry
    // allocates, so drawing it afresh every frame would allocate during a run.
    const int pictures = backend->Drawer().FocusOutline().PictureDraws();
    EXPECT_EQ(pictures, 1);
    for (int i = 0; i < 5; ++i) engine->StepFixed();
    EXPECT_EQ(backend->Drawer().FocusOutline().PictureDraws(), pictures);
    EXPECT_EQ(Pixel(58, 50), RED) << "copied from its picture";

    engine->GetInput().QueuePointer({PointerEvent::Type::Move, {10, 10}, 0});
    engine->StepFixed();
    EXPECT_EQ(Pixel(58, 50), BLUE) << "hidden by the pointer";
}

TEST_F(SdlDrawerTest, LabelTextIsRenderedAgainOnlyWhenItChanges) {
    MakeCamera({0, 0, 1, 1});
    GameObject& canvas = MakeCanvas();
    Label& label = MakeUi(canvas, "Score", {0, 0}, {1, 1}).AddComponent<Label>();
    label.SetText("12");
    SdlTextCache& texts = backend->Drawer().Texts();

    engine->StepFixed();
    const uint64_t first = texts.RenderCount();
    EXPECT_EQ(first, 1u);

    struct Step {
        const char* what;
        void (*change)(Label&);
        uint64_t renders;  // more than after the first frame
    };
    const Step steps[] = {
        {"nothing changed", [](Label&) {}, 0},
        {"the same text again", [](Label& l) { l.SetText("12"); }, 0},
        {"a new colour", [](Label& l) { l.color = {1, 0, 0, 1}; }, 0},
        {"a new text", [](Label& l) { l.SetText("13"); }, 1},
        {"then nothing", [](Label&) {}, 1},
        {"bold", [](Label& l) { l.SetBold(true); }, 2},
        {"a new font size", [](Label& l) { l.SetFontSize(30); }, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(label);
        engine->StepFixed();
        engine->StepFixed();
        EXPECT_EQ(texts.RenderCount() - first, step.renders);
    }
}

TEST_F(SdlDrawerTest, LabelTextIsDrawnInItsColourInsideItsRect) {
    MakeCamera({0, 0, 1, 1});
    GameObject& canvas = MakeCanvas();
    Label& label = MakeUi(canvas, "Big", {0, 0}, {0.5f, 1}).AddComponent<Label>();
    label.SetText("MM");
    label.SetFontSize(30);
    label.color = {1, 0, 0, 1};
    engine->StepFixed();
    int red = 0, other = 0, right = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint32_t p = Pixel(x, y);
            if (p == BLACK) continue;
            if (x >= 100) ++right;
            if ((p & 0x00ffff) == 0) ++red; else ++other;
        }
    EXPECT_GT(red, 100) << "the glyphs are tinted red";
    EXPECT_EQ(other, 0);
    EXPECT_EQ(right, 0) << "centred in the left half, nothing on the right";
}

// A label scaled by its object (a button's pop) is drawn at that size, in its colour, about
// its middle; scaled by less than a pixel it is drawn exactly as at its own size.
TEST_F(SdlDrawerTest, AScaledLabelIsDrawnAtItsScaleAndANearlyUnscaledOneAtItsOwnSize) {
    MakeCamera({0, 0, 1, 1});
    GameObject& canvas = MakeCanvas();
    GameObject& object = MakeUi(canvas, "Pop", {0, 0}, {1, 1});
    Label& label = object.AddComponent<Label>();
    label.SetText("MM");
    label.SetFontSize(24);
    label.color = {1, 0, 0, 1};
    struct Ink {
        int left = 200, right = -1, other = 0;
        double red = 0;  // the ink: red summed over the picture
        std::vector<uint32_t> pixels;
    };
    const auto draw = [&](float scale) {
        object.transform.localScale = {scale, scale, 1};
        engine->StepFixed();
        Ink ink;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const uint32_t p = Pixel(x, y);
                ink.pixels.push_back(p);
                if (p == BLACK) continue;
                ink.red += (p >> 16) & 0xff;
                if ((p & 0x00ffff) != 0) ++ink.other;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        return ink;
    };
    const Ink plain = draw(1), popped = draw(1.5f), nearly = draw(0.997f);
    ASSERT_GT(plain.red, 50 * 255);
    const double widthRatio = double(popped.right - popped.left + 1) / (plain.right - plain.left + 1);
    EXPECT_NEAR(widthRatio, 1.5, 0.1);
    EXPECT_NEAR(popped.red / plain.red, 2.25, 0.25);
    EXPECT_EQ(popped.other, 0) << "scaled in its colour only";
    EXPECT_NEAR((popped.left + popped.right) / 2.0, (plain.left + plain.right) / 2.0, 1.5) << "about its middle";
    EXPECT_EQ(nearly.pixels, plain.pixels) << "a fraction of a pixel smaller: drawn at its own size";
}

// The player's text size grows every label's text by its factor, as far as the label's own
// rectangle has room (a margin kept), and never below its laid-out size.
TEST_F(SdlDrawerTest, TheTextSizeGrowsALabelWithinItsRectangle) {
    MakeCamera({0, 0, 1, 1});
    GameObject& canvas = MakeCanvas();
    GameObject& object = MakeUi(canvas, "Caption", {0, 0}, {0, 1});
    Label& label = object.AddComponent<Label>();
    label.SetText("MMM");
    label.SetFontSize(20);
    label.color = {1, 0, 0, 1};
    RectTransform& rect = *object.GetComponent<RectTransform>();
    const auto inkWidth = [&](float scale, float rectWidth) {
        engine->GetPresentation().textScale = scale;
        rect.sizeDelta = {rectWidth, 0};
        rect.anchoredPosition = {100, 0};  // centred on the screen, so no ink is cut off
        label.SetText("MM");  // a new text, so the rectangle is looked at again
        label.SetText("MMM");
        engine->StepFixed();
        int left = 200, right = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (Pixel(x, y) != BLACK) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left + 1;
    };
    const double plain = inkWidth(1, 200);
    ASSERT_GT(plain, 20);
    struct Case {
        const char* what;
        float scale;
        double rectShare;  // the rectangle's width, in widths of the plain text
        double least, most;  // the drawn width, in widths of the plain text
    };
    const Case cases[] = {
        {"room to grow", 1.3f, 3, 1.25, 1.35},
        {"room for a little", 1.3f, 1.1, 1.0, 1.1},
        {"no room at all", 1.3f, 0.8, 0.97, 1.03},
        {"as laid out", 1, 3, 0.97, 1.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double width = inkWidth(c.scale, static_cast<float>(plain * c.rectShare)) / plain;
        EXPECT_GE(width, c.least);
        EXPECT_LE(width, c.most);
    }
}

// A counter's text changes into its own texture (made with room to spare) and looks exactly
// as a label made with the new text does: nothing of a longer text before is left showing.
TEST_F(SdlDrawerTest, AChangingTextKeepsItsTextureAndShowsOnlyTheNewText) {
    MakeCamera({0, 0, 1, 1});
    GameObject& canvas = MakeCanvas();
    const auto setUp = [](Label& label, const char* text) {
        label.SetFontSize(30);
        label.outline = true;
        label.color = {1, 0.5f, 0, 1};
        label.SetText(text);
    };
    const auto screen = [this] {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    };
    GameObject& counterObject = MakeUi(canvas, "Counter", {0, 0}, {1, 1});
    Label& counter = counterObject.AddComponent<Label>();
    setUp(counter, "10");
    engine->StepFixed();
    SdlTextCache& texts = backend->Drawer().Texts();
    for (const char* text : {"11", "19", "42", "100", "7", "", "42"}) {
        SCOPED_TRACE(text);
        const uint64_t made = texts.TexturesMade();
        counter.SetText(text);
        engine->StepFixed();
        EXPECT_EQ(texts.TexturesMade(), made) << "the counter's texture holds the new text";
        const std::vector<uint32_t> shown = screen();

        counterObject.SetActive(false);
        GameObject& fresh = MakeUi(canvas, "Fresh", {0, 0}, {1, 1});
        setUp(fresh.AddComponent<Label>(), text);
        engine->StepFixed();
        EXPECT_TRUE(screen() == shown) << "looks as a label made with the text";
        fresh.SetActive(false);  // not drawn again while it goes
        engine->Destroy(fresh);
        counterObject.SetActive(true);
    }
}

TEST_F(SdlDrawerTest, TexturesOfDestroyedLabelsAreFreed) {
    MakeCamera({0, 0, 1, 1});
    GameObject& canvas = MakeCanvas();
    MakeUi(canvas, "Keep", {0, 0}, {1, 1}).AddComponent<Label>().SetText("keep");
    GameObject& gone = MakeUi(canvas, "Gone", {0, 0}, {1, 1});
    gone.AddComponent<Label>().SetText("gone");
    engine->StepFixed();
    SdlTextCache& texts = backend->Drawer().Texts();
    EXPECT_EQ(texts.Size(), 2u);
    engine->Destroy(gone);
    for (int i = 0; i < 40; ++i) engine->StepFixed();
    EXPECT_EQ(texts.Size(), 1u);
}

TEST_F(SdlDrawerTest, ScreenshotIsAPngOfTheWholeTarget) {
    MakeCamera({0.25f, 0, 0.5f, 1});
    MakeSprite(SolidSprite("Red", RED), {0, 0, 0}, 40);
    engine->StepFixed();
    const auto file = images.Path() / "shot.png";
    std::string error;
    ASSERT_TRUE(backend->SavePng(file, error)) << error;
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    ASSERT_TRUE(shot) << IMG_GetError();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    const auto at = [&](int x, int y) {
        const auto* row = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch;
        return reinterpret_cast<const Uint32*>(row)[x] & 0xffffff;
    };
    EXPECT_EQ(rgb->w, 200);
    EXPECT_EQ(rgb->h, 100);
    EXPECT_EQ(at(10, 50), BLACK);
    EXPECT_EQ(at(100, 50), RED);
    EXPECT_EQ(at(190, 50), BLACK);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(shot);
}

TEST_F(SdlDrawerTest, SpritesDrawnAtOneSizeOrTintGetCopiesThatLookTheSame) {
    // Software renderer: a sprite drawn scaled or tinted in two frames in a row is blitted from
    // a copy at its drawn size and colour from then on; the picture does not change.
    struct Case {
        const char* what;
        float scale;
        Rgba color;
        std::size_t copies;
    };
    const Case cases[] = {
        {"1 : 1, untinted: no copy needed", 3.2f, {1, 1, 1, 1}, 0},
        {"scaled", 1, {1, 1, 1, 1}, 1},
        {"tinted", 3.2f, {0.5f, 1, 1, 0.75f}, 1},
        {"scaled and tinted", 3, {1, 0.5f, 0.25f, 1}, 1},
    };
    const Sprite& white = SolidSprite("White", 0xffffff);
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 1) return false;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera& camera = MakeCamera({0, 0, 1, 1});
        SpriteRenderer& sprite = MakeSprite(white, {0, 0, 0}, c.scale);  // 10 px per unit: 32 px at 3.2
        sprite.color = c.color;
        SdlSpriteAtlas& atlas = backend->Drawer().Sprites();
        const std::size_t before = atlas.SizedCopyCount();
        engine->StepFixed();
        const uint32_t first = Pixel(100, 50);
        EXPECT_NE(first, BLACK);
        // A size held for STEADY_FRAMES frames in a row earns its copy.
        for (int frame = 1; frame <= SdlSpriteAtlas::STEADY_FRAMES; ++frame) engine->StepFixed();
        EXPECT_EQ(atlas.SizedCopyCount() - before, c.copies);
        EXPECT_TRUE(near(Pixel(100, 50), first)) << std::hex << Pixel(100, 50) << " vs " << first;
        const int half = static_cast<int>(5 * c.scale);
        EXPECT_NE(Pixel(100 - half + 1, 50), BLACK);
        EXPECT_EQ(Pixel(100 - half - 2, 50), BLACK);
        engine->Destroy(camera.GetGameObject());
        engine->Destroy(sprite.GetGameObject());
        engine->StepFixed();
    }
}

TEST_F(SdlDrawerTest, ASweptCopyLeavesItsTextureToALaterCopyThatLooksAsIfFresh) {
    // A copy unused for a while gives up its place but keeps its texture; a later copy that
    // fits in it is drawn from the texture's corner and looks the same as one in a new texture.
    struct Case {
        const char* what;
        Rgba color;
    };
    const Case cases[] = {
        {"untinted", {1, 1, 1, 1}},
        {"tinted", {0.5f, 1, 0.75f, 0.8f}},
    };
    const Sprite& gradient = GradientSprite("Gradient");
    const Sprite& white = SolidSprite("White", 0xffffff);
    SdlSpriteAtlas& atlas = backend->Drawer().Sprites();
    const auto steadyFrames = [&] {
        for (int frame = 0; frame <= SdlSpriteAtlas::STEADY_FRAMES; ++frame) engine->StepFixed();
    };
    const auto row = [&] {  // across the sprite's middle, 10 px per unit: 40 px wide at scale 4
        std::vector<uint32_t> pixels;
        for (int x = 75; x < 125; ++x) pixels.push_back(Pixel(x, 50));
        return pixels;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        atlas.SetSizedCopies(false);  // no copies or textures left from the case before
        atlas.SetSizedCopies(true);
        Camera& camera = MakeCamera({0, 0, 1, 1});
        // Copies are swept while sprites are drawn; this one is drawn 1 : 1 in a corner.
        SpriteRenderer& other = MakeSprite(white, {-8, 3.5f, 0}, 3.2f);
        SpriteRenderer& sprite = MakeSprite(gradient, {0, 0, 0}, 6);  // 60 px
        sprite.color = c.color;
        steadyFrames();
        ASSERT_EQ(atlas.SizedCopyCount(), 1u);
        EXPECT_EQ(atlas.CopyTextureCount(), 1u);
        const uint64_t made = atlas.CopyTexturesMade();

        sprite.GetGameObject().SetActive(false);
        for (uint64_t i = 0; i <= SdlSpriteAtlas::COPY_IDLE_FRAMES + SdlSpriteAtlas::SWEEP_EVERY; ++i)
            engine->StepFixed();
        EXPECT_EQ(atlas.SizedCopyCount(), 0u) << "swept";
        EXPECT_EQ(atlas.CopyTextureCount(), 1u) << "the texture is kept";

        sprite.GetGameObject().SetActive(true);
        sprite.GetGameObject().transform.localScale = {4, 4, 1};  // 40 px: fits in the 60-px copy's texture
        steadyFrames();
        EXPECT_EQ(atlas.SizedCopyCount(), 1u);
        EXPECT_EQ(atlas.CopyTexturesMade(), made) << "no new texture";
        const std::vector<uint32_t> reused = row();

        atlas.SetSizedCopies(false);  // frees every copy texture
        atlas.SetSizedCopies(true);
        EXPECT_EQ(atlas.CopyTextureCount(), 0u);
        steadyFrames();
        EXPECT_EQ(atlas.SizedCopyCount(), 1u);
        EXPECT_EQ(atlas.CopyTexturesMade(), made + 1) << "a texture of its own";
        const std::vector<uint32_t> fresh = row();
        EXPECT_EQ(reused, fresh);
        EXPECT_NE(fresh[25], BLACK);
        EXPECT_EQ(fresh[0], BLACK) << "left of the 40-px sprite";
        EXPECT_EQ(fresh[49], BLACK) << "right of it";

        engine->Destroy(camera.GetGameObject());
        engine->Destroy(other.GetGameObject());
        engine->Destroy(sprite.GetGameObject());
        engine->StepFixed();
    }
}

TEST_F(SdlDrawerTest, MirroredSpritesDrawnFromCopiesLookAsIfSdlMirroredThem) {
    // Software renderer: a mirrored sprite is drawn from a copy with the mirror baked in (at its
    // own size at once, at its drawn size once that has held), with no mirrored blit left to
    // SDL; the picture is the one SDL draws when it mirrors the sprite itself (copies off).
    struct Case {
        const char* what;
        bool quarters;  // the four-quarter sprite, else the gradient
        float scale;    // 10 px per unit: 3.2 is 1 : 1
        bool flipX, flipY, negativeX;
        std::size_t copies;  // once the size has held
    };
    const Case cases[] = {
        {"1 : 1, flipX", false, 3.2f, true, false, false, 1},
        {"1 : 1, flipY", false, 3.2f, false, true, false, 1},
        {"1 : 1, both", false, 3.2f, true, true, false, 1},
        {"1 : 1, negative x scale", false, 3.2f, false, false, true, 1},
        {"scaled 1.5 ×, flipX", true, 4.8f, true, false, false, 2},
        {"scaled 1.5 ×, both", true, 4.8f, true, true, false, 2},
        {"scaled 2 ×, flipY and negative x scale", true, 6.4f, false, true, true, 2},
    };
    const Sprite& gradient = GradientSprite("Gradient");
    const Sprite& quarters = QuarterSprite("Quarters");
    SdlSpriteAtlas& atlas = backend->Drawer().Sprites();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int half = static_cast<int>(std::lround(5 * c.scale));  // the sprite is centred at (100, 50)
        const auto box = [&] {
            std::vector<uint32_t> pixels;
            for (int y = 50 - half; y < 50 + half; ++y)
                for (int x = 100 - half; x < 100 + half; ++x) pixels.push_back(Pixel(x, y));
            return pixels;
        };
        // Pixels next to a boundary between two quarters, where filtering blends them.
        const auto seam = [&](std::size_t i) {
            const int x = 100 - half + static_cast<int>(i) % (2 * half), y = 50 - half + static_cast<int>(i) / (2 * half);
            return c.quarters && (std::abs(x - 100) <= 1 || x == 99 || std::abs(y - 50) <= 1 || y == 49);
        };
        atlas.SetSizedCopies(false);
        Camera& camera = MakeCamera({0, 0, 1, 1});
        SpriteRenderer& sprite = MakeSprite(c.quarters ? quarters : gradient, {0, 0, 0}, c.scale);
        engine->StepFixed();
        const std::vector<uint32_t> plain = box();

        sprite.flipX = c.flipX;
        sprite.flipY = c.flipY;
        if (c.negativeX) sprite.GetGameObject().transform.localScale.x = -c.scale;
        engine->StepFixed();
        EXPECT_EQ(backend->Drawer().TransformedDrawCalls(), 1u) << "copies off: SDL mirrors it";
        const std::vector<uint32_t> mirroredBySdl = box();

        atlas.SetSizedCopies(true);
        engine->StepFixed();
        EXPECT_EQ(atlas.SizedCopyCount(), 1u) << "the mirrored copy at the sprite's own size";
        EXPECT_EQ(backend->Drawer().TransformedDrawCalls(), 0u);
        const std::vector<uint32_t> fromMirroredImage = box();
        for (int frame = 1; frame <= SdlSpriteAtlas::STEADY_FRAMES; ++frame) engine->StepFixed();
        EXPECT_EQ(atlas.SizedCopyCount(), c.copies);
        EXPECT_EQ(backend->Drawer().TransformedDrawCalls(), 0u);
        const std::vector<uint32_t> fromSizedCopy = box();

        const bool acrossX = c.flipX != c.negativeX;
        const int side = 2 * half;
        int compared = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            if (seam(i)) continue;
            ++compared;
            const int x = static_cast<int>(i) % side, y = static_cast<int>(i) / side;
            const std::size_t turned = static_cast<std::size_t>((c.flipY ? side - 1 - y : y) * side + (acrossX ? side - 1 - x : x));
            ASSERT_TRUE(Near(mirroredBySdl[i], plain[turned])) << "SDL's mirror, at " << x << ", " << y;
            ASSERT_TRUE(Near(fromMirroredImage[i], mirroredBySdl[i]))
                << "scaled from the mirrored image, at " << x << ", " << y << ": " << std::hex << fromMirroredImage[i]
                << " vs " << mirroredBySdl[i];
            ASSERT_TRUE(Near(fromSizedCopy[i], mirroredBySdl[i]))
                << "from the sized copy, at " << x << ", " << y << ": " << std::hex << fromSizedCopy[i] << " vs "
                << mirroredBySdl[i];
        }
        EXPECT_GT(compared, side * side / 2);
        EXPECT_EQ(Pixel(100 - half - 1, 50), BLACK);
        EXPECT_EQ(Pixel(100 + half, 50), BLACK);

        engine->Destroy(camera.GetGameObject());
        engine->Destroy(sprite.GetGameObject());
        engine->StepFixed();
    }
}

TEST_F(SdlDrawerTest, ASpriteHalfOffTheScreenShowsThePixelsItShowsOnIt) {
    // A scaled sprite across an edge of the screen shows, on the screen, the same pixels as the
    // same part of it drawn fully on the screen, and nothing past its own edge.
    struct Case {
        const char* what;
        float x, y;  // world position; 10 px per unit, the screen is 20 × 10 units
    };
    const Case cases[] = {
        {"across the left edge", -10, 0},
        {"across the right edge", 10, 0},
        {"across the top edge", 0, 5},
        {"across the bottom edge", 0, -5},
        {"across the top-left corner", -10, 5},
        {"mostly off the right edge", 12.4f, 1},
    };
    struct Scale {
        const char* what;
        float scale;
        bool exact;  // a whole-number scale cut at a whole number of source pixels
    };
    const Scale scales[] = {{"2 ×", 6.4f, true}, {"1.7 ×", 5.44f, false}};
    const Sprite& gradient = GradientSprite("Gradient");
    backend->Drawer().Sprites().SetSizedCopies(false);  // drawn scaled every frame
    for (const Scale& scale : scales) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(scale.what) + ", " + c.what);
            Camera& camera = MakeCamera({0, 0, 1, 1});
            SpriteRenderer& sprite = MakeSprite(gradient, {0, 0, 0}, scale.scale);
            engine->StepFixed();
            std::vector<uint32_t> onScreen;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 200; ++x) onScreen.push_back(Pixel(x, y));
            sprite.GetGameObject().transform.localPosition = {c.x, c.y, 0};
            engine->StepFixed();
            const int dx = static_cast<int>(std::lround(c.x * 10)), dy = static_cast<int>(std::lround(-c.y * 10));
            int shown = 0, near = 0, offByOneStep = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 200; ++x) {
                    const int fromX = x - dx, fromY = y - dy;
                    const uint32_t expected =
                        fromX < 0 || fromY < 0 || fromX >= 200 || fromY >= 100 ? BLACK : onScreen[fromY * 200 + fromX];
                    const uint32_t p = Pixel(x, y);
                    if (p != BLACK) ++shown;
                    if (Near(p, expected)) {
                        ++near;
                        continue;
                    }
                    // The cut source is whole pixels: at a fractional scale a column or row may
                    // come from the neighbouring source pixel (one gradient step, 8 or 4).
                    ASSERT_FALSE(scale.exact) << "at " << x << ", " << y << ": " << std::hex << p << " vs " << expected;
                    ASSERT_TRUE((p == BLACK) == (expected == BLACK)) << "the edges stay put, at " << x << ", " << y;
                    for (int shift : {0, 8, 16})
                        ASSERT_LE(std::abs(int((p >> shift) & 0xff) - int((expected >> shift) & 0xff)), 9)
                            << "at " << x << ", " << y;
                    ++offByOneStep;
                }
            EXPECT_GT(shown, 100) << "part of it is on the screen";
            EXPECT_LT(offByOneStep, shown / 4) << near << " near";
            engine->Destroy(camera.GetGameObject());
            engine->Destroy(sprite.GetGameObject());
            engine->StepFixed();
        }
    }
}

TEST_F(SdlDrawerTest, TheFrameTimeStripShowsAlongTheBottomWhileShownOnly) {
    MakeCamera({0, 0, 1, 1});
    MakeSprite(SolidSprite("Green", GREEN), {0, 0, 0}, 40);  // covers the screen
    SdlDrawer& drawer = backend->Drawer();
    const auto ink = [](uint32_t rgb) { return (rgb >> 16) < 130 && ((rgb >> 8) & 0xFF) < 100 && (rgb & 0xFF) < 90; };
    struct Case {
        bool shown;
        bool bottomInk;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.shown);
        drawer.ShowFrameTimes(c.shown);
        drawer.FrameTimes().SetLines("FRAME  p50 16.7  p99 17.9  worst 24.1 ms  60 fps", "busy  p50 4.0 ms");
        engine->StepFixed();
        EXPECT_EQ(ink(Pixel(100, 98)), c.bottomInk) << std::hex << Pixel(100, 98);
        EXPECT_EQ(Pixel(100, 2), GREEN) << "the top is the game's";
        EXPECT_EQ(Pixel(100, 50), GREEN);
    }
}

}  // namespace
