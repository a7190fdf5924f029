// The cost of drawing a frame with SDL's software renderer at 2340 × 1080, offscreen: 400
// 64-px sprites with alpha (unscaled, scaled, scaled with sized copies, mirrored, rotated) and
// 30 labels whose text changes every frame or never. Counters: heap allocations and text renders per frame.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlOffscreenBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr int WIDTH = 2340, HEIGHT = 1080, SPRITES = 400, LABELS = 30, SIDE = 64;

// Gives every label a new text each frame, from texts made before the run (no formatting).
class TextChanger : public Component {
public:
    std::vector<Label*> labels;
    std::array<std::string, 2> texts{"Score 12345", "Score 67890"};
    void Update() override {
        const std::string& text = texts[GetEngine().GetTime().frameCount % 2];
        for (Label* label : labels) label->SetText(text);
    }
};

// A 64-px disc with a soft edge (alpha), written as PNG into `folder`.
std::filesystem::path MakeSpriteFile(const std::filesystem::path& folder, int index) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_ARGB8888);
    const float r = SIDE / 2.0f;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float alpha = std::clamp(r - d, 0.0f, 1.0f);
            auto* row = static_cast<Uint32*>(surface->pixels) + y * surface->pitch / 4;
            row[x] = SDL_MapRGBA(surface->format, static_cast<Uint8>(60 + index * 40), static_cast<Uint8>(200 - index * 30),
                                 90, static_cast<Uint8>(alpha * 255));
        }
    const auto file = folder / ("disc" + std::to_string(index) + ".png");
    IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    return file;
}

struct Scene {
    ScratchDirectory data;
    std::unique_ptr<SdlOffscreenBackend> backend;
    std::unique_ptr<Engine> engine;

    // `scale`: sprites drawn at this many screen pixels per image pixel.
    // `turn`: every other sprite is mirrored (Mirror) or all are turned by 30° (Rotate).
    enum class Turn { None, Mirror, Rotate };
    bool staticLayers = false;
    bool Build(benchmark::State& state, float scale, int labels, bool changingText, bool sizedCopies,
               Rgba tint = {1, 1, 1, 1}, Turn turn = Turn::None) {
        std::string error;
        backend = SdlOffscreenBackend::Create(WIDTH, HEIGHT, std::filesystem::path(SLIMELANE_ASSETS) / "fonts", error);
        if (!backend) {
            state.SkipWithError(error.c_str());
            return false;
        }
        backend->Drawer().Sprites().SetSizedCopies(sizedCopies);
        // These sprites never move: with the static layers on, the frames would copy one
        // cached picture. The rows measure the blits themselves, BM_RenderSpritesStill the cache.
        backend->Drawer().StaticLayers().SetEnabled(staticLayers);
        engine = std::make_unique<Engine>(PlainEngineDef(data));
        engine->SetBackend(backend.get());

        std::vector<const Sprite*> sprites;
        for (int i = 0; i < 4; ++i) {
            Sprite sprite;
            sprite.name = "disc" + std::to_string(i);
            sprite.file = MakeSpriteFile(data.Path(), i);
            sprite.width = sprite.height = SIDE;
            sprite.pixelsPerUnit = SIDE;  // one world unit per sprite
            sprites.push_back(&engine->Sprites().Add(sprite));
        }
        Camera& camera = engine->CreateObject("Camera").AddComponent<Camera>();
        camera.orthographicSize = HEIGHT / 2.0f / SIDE;  // 64 screen px per world unit: 1 : 1
        camera.transparencySortMode = TransparencySortMode::CustomAxis;
        camera.transparencySortAxis = {0, 1, 0};
        const Rect view = camera.WorldRect(engine->GetScreen() = {WIDTH, HEIGHT});
        Random& random = engine->GetRandom();
        for (int i = 0; i < SPRITES; ++i) {
            GameObject& object = engine->CreateObject("Sprite");
            object.transform.localPosition = {view.x + random.Range(0.0f, view.width), view.y + random.Range(0.0f, view.height), 0};
            object.transform.localScale = {scale, scale, 1};
            SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>(sprites[static_cast<std::size_t>(i) % 4]);
            renderer.sortingOrder = i % 3;
            renderer.color = tint;
            if (turn == Turn::Mirror) {
                renderer.flipX = i % 2 == 0;
                renderer.flipY = i % 4 == 1;
            }
            if (turn == Turn::Rotate) object.transform.localRotation = 30;
        }
        GameObject& canvasObject = engine->CreateObject("Canvas");
        canvasObject.AddComponent<RectTransform>();
        canvasObject.AddComponent<Canvas>();
        TextChanger& changer = canvasObject.AddComponent<TextChanger>();
        for (int i = 0; i < labels; ++i) {
            GameObject& object = engine->CreateObject("Label", &canvasObject.transform);
            RectTransform& rect = object.AddComponent<RectTransform>();
            rect.SetAnchors({0, 0}, {0, 0});
            rect.pivot = {0, 0};
            rect.sizeDelta = {400, 60};
            rect.anchoredPosition = {static_cast<float>(40 + (i % 5) * 450), static_cast<float>(40 + (i / 5) * 160)};
            Label& label = object.AddComponent<Label>();
            label.SetText("Score 00000");
            label.color = {1, 0.9f, 0.3f, 1};
            label.outline = i % 2 == 0;
            if (changingText) changer.labels.push_back(&label);
        }
        // Warm up: every sprite decoded, every label rendered, sized copies made (and, with
        // the static layers on, the still sprites cached).
        for (int i = 0; i < 40; ++i) engine->StepFixed();
        return true;
    }
};

void Run(benchmark::State& state, float scale, int labels, bool changingText, bool sizedCopies,
         Rgba tint = {1, 1, 1, 1}, Scene::Turn turn = Scene::Turn::None) {
    Scene scene;
    if (!scene.Build(state, scale, labels, changingText, sizedCopies, tint, turn)) return;
    SdlTextCache& texts = scene.backend->Drawer().Texts();
    const uint64_t rendersBefore = texts.RenderCount();
    TimeFrames(state, *scene.engine);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["text renders/frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(texts.RenderCount() - rendersBefore) / frames : 0);
    state.counters["draw calls"] = benchmark::Counter(static_cast<double>(scene.backend->Drawer().DrawCalls()));
    state.counters["ex draws"] = benchmark::Counter(static_cast<double>(scene.backend->Drawer().TransformedDrawCalls()));
}

void BM_RenderEmptyFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Build(state, 0, 0, false, true)) return;
    TimeFrames(state, *scene.engine);
}
void BM_RenderSpritesUnscaled(benchmark::State& state) { Run(state, 1, 0, false, false); }
void BM_RenderSpritesTinted(benchmark::State& state) { Run(state, 1, 0, false, true, {1, 0.8f, 0.8f, 0.9f}); }
void BM_RenderSpritesScaled(benchmark::State& state) { Run(state, 1.4f, 0, false, false); }
void BM_RenderSpritesScaledSizedCopies(benchmark::State& state) { Run(state, 1.4f, 0, false, true); }
// Half the sprites mirrored (flipX, and a quarter flipY): with copies the mirror is baked in;
// without, SDL mirrors each one through temporary surfaces.
void BM_RenderSpritesMirrored(benchmark::State& state) {
    Run(state, 1.4f, 0, false, true, {1, 1, 1, 1}, Scene::Turn::Mirror);
}
void BM_RenderSpritesMirroredNoCopies(benchmark::State& state) {
    Run(state, 1.4f, 0, false, false, {1, 1, 1, 1}, Scene::Turn::Mirror);
}
// Every sprite turned by 30°: SDL rotates each one itself (copies give it the size only).
void BM_RenderSpritesRotated(benchmark::State& state) {
    Run(state, 1.4f, 0, false, true, {1, 1, 1, 1}, Scene::Turn::Rotate);
}
void BM_RenderFrameTextChanges(benchmark::State& state) { Run(state, 1, LABELS, true, true); }
// The 400 unscaled sprites with the static layers on: one cached picture copied per frame.
void BM_RenderSpritesStill(benchmark::State& state) {
    Scene scene;
    scene.staticLayers = true;
    if (!scene.Build(state, 1, 0, false, true)) return;
    TimeFrames(state, *scene.engine);
    state.counters["draw calls"] = benchmark::Counter(static_cast<double>(scene.backend->Drawer().DrawCalls()));
}
void BM_RenderFrameTextUnchanged(benchmark::State& state) { Run(state, 1, LABELS, false, true); }

BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSpritesUnscaled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSpritesTinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSpritesScaled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSpritesScaledSizedCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSpritesMirrored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSpritesMirroredNoCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSpritesRotated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameTextChanges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSpritesStill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameTextUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
