// The window's replay viewer: the keys that drive it, that its bar over the frame leaves
// the watched game alone (the same state hash at every step, with the bar drawn or not) and the
// HUD's numbers in view, and that a stretch where the recorded run stood still is run through
// without changing where the run ends.
#include "app/ReplayWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/StateHash.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/replay/ReplayBackend.h"
#include "platform/replay/ReplayFile.h"
#include "platform/GameObject.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/RectTransform.h"
#include "platform/sdl/SdlOffscreenBackend.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"

namespace {

TEST(ReplayWindowTest, TheViewersKeysMapToTheControls) {
    using C = ReplayControl;
    struct Case {
        SDL_Keycode key;
        bool repeat;
        ReplayControl control;
    };
    const Case cases[] = {
        {SDLK_SPACE, false, C::PlayPause},   {SDLK_SPACE, true, C::None},
        {SDLK_1, false, C::Speed1},          {SDLK_2, false, C::Speed2},
        {SDLK_3, false, C::Speed4},          {SDLK_4, false, C::Speed8},
        {SDLK_KP_4, false, C::Speed8},       {SDLK_5, false, C::None},
        {SDLK_PLUS, false, C::Faster},       {SDLK_EQUALS, false, C::Faster},
        {SDLK_KP_PLUS, false, C::Faster},    {SDLK_MINUS, false, C::Slower},
        {SDLK_KP_MINUS, false, C::Slower},   {SDLK_PLUS, true, C::None},
        {SDLK_PERIOD, false, C::Step},       {SDLK_RIGHT, false, C::Step},
        {SDLK_RIGHT, true, C::Step},         {SDLK_LEFT, false, C::None},
        {SDLK_ESCAPE, false, C::Leave},      {SDLK_ESCAPE, true, C::None},
        {SDLK_a, false, C::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplayControlForKey(c.key, c.repeat), c.control)
            << SDL_GetKeyName(c.key) << (c.repeat ? " (repeat)" : "");
}

// A game scene at half the reference size whose recorded input opens the settings popup with a
// click on its button, which lies under the viewer's bar.
class WatchedReplayTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 1170, HEIGHT = 540;
    static constexpr int64_t LAST = 240;

    void SetUp() override {
        assets = GameAssets::Load(SLIMELANE_TEST_ASSETS);
        replay.header.game = SLIMELANE_VERSION;
        replay.header.seed = 11;
        replay.header.scene = Scenes::GAME;
        replay.header.screen = {WIDTH, HEIGHT};
        const Vec2 settingsButton{120, HEIGHT - 50};
        for (const auto& [step, type] : {std::pair{int64_t{90}, PointerEvent::Type::Down},
                                         std::pair{int64_t{91}, PointerEvent::Type::Up}}) {
            ReplayEvent event;
            event.kind = ReplayEvent::Kind::Pointer;
            event.pointer = {type, settingsButton, 0};
            replay.steps.push_back({step, {event}});
        }
        replay.end = LAST;
    }
    void TearDown() override { PlaySettings::Current = PlaySettings::Classic(); }

    // The state hash after every step of the replay, played over `drawing` (nothing drawn
    // when null), with the viewer's bar over every frame when `bar`.
    std::vector<uint64_t> Play(SdlOffscreenBackend* drawing, bool bar) {
        TempDir dataDir;
        EngineDef def;
        def.seed = replay.header.seed;
        def.dataDirectory = dataDir.Path();
        def.assetDirectory = SLIMELANE_TEST_ASSETS;
        def.loadPreferences = false;
        Engine engine(def);
        engine.LoadMedia();
        engine.GetScreen() = replay.header.screen;
        PlaySettings::Current = PlaySettings::Classic();
        NullBackend nothing;
        ReplayBackend player(replay, drawing ? static_cast<Backend&>(*drawing) : nothing);
        engine.SetBackend(&player);
        Scenes::RegisterAll(engine, assets);
        engine.LoadSceneNow(Scenes::GAME);
        ReplayPlayback playback(engine.FixedStep(), 0, LAST);
        if (drawing) drawing->Drawer().ShowOverlay(bar);
        std::vector<uint64_t> hashes;
        char status[SdlOverlayBar::MAX_TEXT + 1];
        for (int64_t s = 1; s <= LAST; ++s) {
            playback.StepsThisFrame(engine.FixedStep());
            if (drawing) drawing->Drawer().Overlay().SetLines(std::string_view(status, playback.Describe(status, sizeof status)),
                                                             REPLAY_KEY_HINT);
            engine.Step(engine.FixedStep(), true);
            hashes.push_back(StateHash::Of(engine));
        }
        paused = GameManager::Instance && GameManager::Instance->GameState() == GameState::Pause;
        engine.SetBackend(nullptr);
        return hashes;
    }

    LogCapture log;
    GameAssets assets;
    ReplayFile replay;
    bool paused = false;
};

TEST_F(WatchedReplayTest, TheBarOverTheFrameLeavesTheStateHashAlone) {
    const std::vector<uint64_t> unseen = Play(nullptr, false);
    ASSERT_TRUE(paused) << "the recorded click did not open the settings popup";
    std::string error;
    auto offscreen = SdlOffscreenBackend::Create(WIDTH, HEIGHT, std::filesystem::path(SLIMELANE_TEST_ASSETS) / "fonts", error);
    ASSERT_TRUE(offscreen) << error;
    const std::vector<uint64_t> watched = Play(offscreen.get(), true);
    EXPECT_TRUE(paused) << "the click on the button under the bar did not reach the game";
    ASSERT_EQ(watched.size(), unseen.size());
    for (std::size_t i = 0; i < unseen.size(); ++i)
        ASSERT_EQ(watched[i], unseen[i]) << "the watched game went another way at step " << i + 1;

    // The bar was drawn: the top-left corner is the band's dark ink, and the frame without it is not.
    const auto dark = [](uint32_t rgb) { return (rgb >> 16) < 130 && ((rgb >> 8) & 0xFF) < 100 && (rgb & 0xFF) < 90; };
    EXPECT_TRUE(dark(offscreen->PixelAt(2, 2))) << std::hex << offscreen->PixelAt(2, 2);
    const std::vector<uint64_t> plain = Play(offscreen.get(), false);
    EXPECT_FALSE(dark(offscreen->PixelAt(2, 2))) << std::hex << offscreen->PixelAt(2, 2);
    EXPECT_EQ(plain, unseen);
}

// The viewer's bar, laid as the viewer lays it, leaves every pixel of the HUD's numbers (the
// wave, the saved count, the best, the health, the shakes left) as the frame without it has
// them, on a wide, a small and a four-by-three screen.
TEST(ReplayBarTest, TheBarCoversNoneOfTheHudsNumbers) {
    const GameAssets assets = GameAssets::Load(SLIMELANE_TEST_ASSETS);
    for (const auto& [width, height] : {std::pair{2340, 1080}, std::pair{1280, 592}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TempDir dataDir;
        EngineDef def;
        def.seed = 3;
        def.dataDirectory = dataDir.Path();
        def.assetDirectory = SLIMELANE_TEST_ASSETS;
        def.loadPreferences = false;
        auto engine = std::make_unique<Engine>(def);
        std::string error;
        auto offscreen = SdlOffscreenBackend::Create(width, height, std::filesystem::path(SLIMELANE_TEST_ASSETS) / "fonts", error);
        ASSERT_TRUE(offscreen) << error;
        engine->SetBackend(offscreen.get());
        engine->LoadMedia();
        PlaySettings::Current = PlaySettings::Classic();
        PlaySettings::Current.rescue = true;  // the shakes left show too
        Scenes::RegisterAll(*engine, assets);
        ASSERT_TRUE(engine->LoadSceneNow(Scenes::GAME));
        for (int i = 0; i < 30; ++i) engine->StepFixed();

        const auto picture = [&](bool bar) {
            offscreen->Drawer().ShowOverlay(bar);
            offscreen->Render(*engine);
            std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y * width + x)] = offscreen->PixelAt(x, y);
            return pixels;
        };
        PlaceReplayBar(offscreen->Drawer().Overlay());
        offscreen->Drawer().Overlay().SetLines("REPLAY  \u00D71  \u25B6  00:33 / 01:30  step 1998", REPLAY_KEY_HINT);
        const std::vector<uint32_t> plain = picture(false);
        const std::vector<uint32_t> barred = picture(true);
        ASSERT_NE(plain, barred) << "the bar was not drawn";
        for (const char* number : {"WaveCount", "SavedCount", "BestCount", "HealthNumber", "RescueCount"}) {
            GameObject* object = engine->FindObject(number);
            ASSERT_NE(object, nullptr) << number;
            ASSERT_TRUE(object->ActiveInHierarchy()) << number;
            const Rect rect = object->GetComponent<RectTransform>()->ScreenRect();
            int covered = 0;
            for (int y = std::max(0, static_cast<int>(rect.y)); y < std::min(height, static_cast<int>(rect.y + rect.height)); ++y)
                for (int x = std::max(0, static_cast<int>(rect.x)); x < std::min(width, static_cast<int>(rect.x + rect.width)); ++x) {
                    const std::size_t at = static_cast<std::size_t>((height - 1 - y) * width + x);
                    covered += plain[at] != barred[at];
                }
            EXPECT_EQ(covered, 0) << number << ": " << covered << " pixels changed under the bar";
        }
        engine.reset();  // objects go before the backend that drew them
    }
    PlaySettings::Current = PlaySettings::Classic();
}

// A recorded run that sat a minute under the pause popup (Esc, then Esc again), watched in a
// window on SDL's dummy display at ×8: the viewer shows the popup opening, runs through the
// rest of the minute in a few display frames instead of the 450 that ×8 would take, and the
// watched run ends on the state hash the recording reaches played straight through.
TEST_F(WatchedReplayTest, AStretchTheRecordedRunStoodStillIsRunThrough) {
    constexpr int64_t OPEN = 60, CLOSE = OPEN + 3600, END = CLOSE + 60;
    replay.steps.clear();
    for (const auto& [step, down] : {std::pair{OPEN, true}, std::pair{OPEN + 1, false}, std::pair{CLOSE, true},
                                     std::pair{CLOSE + 1, false}}) {
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::Key;
        event.key = Key::Escape;
        event.down = down;
        replay.steps.push_back({step, {event}});
    }
    replay.end = END;

    // The run played straight through, undrawn.
    const auto straight = [&] {
        TempDir dataDir;
        EngineDef def;
        def.seed = replay.header.seed;
        def.dataDirectory = dataDir.Path();
        def.assetDirectory = SLIMELANE_TEST_ASSETS;
        def.loadPreferences = false;
        Engine engine(def);
        engine.LoadMedia();
        engine.GetScreen() = replay.header.screen;
        PlaySettings::Current = PlaySettings::Classic();
        NullBackend nothing;
        ReplayBackend player(replay, nothing);
        engine.SetBackend(&player);
        Scenes::RegisterAll(engine, assets);
        engine.LoadSceneNow(Scenes::GAME);
        bool stoodStill = false;
        while (static_cast<int64_t>(engine.GetTime().frameCount) < END) {
            engine.Step(engine.FixedStep(), false);
            if (engine.GetTime().frameCount == OPEN + 30) stoodStill = RecordedRunStandsStill(engine);
        }
        EXPECT_TRUE(stoodStill) << "the recorded Esc did not open the pause popup";
        EXPECT_FALSE(RecordedRunStandsStill(engine)) << "the second Esc did not close it";
        const uint64_t hash = StateHash::Of(engine);
        engine.SetBackend(nullptr);
        return hash;
    }();

    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    TempDir dataDir;
    EngineDef def;
    def.seed = replay.header.seed;
    def.dataDirectory = dataDir.Path();
    def.assetDirectory = SLIMELANE_TEST_ASSETS;
    def.loadPreferences = false;
    Engine engine(def);
    SdlWindowDef windowDef;
    windowDef.state = {WIDTH, HEIGHT, false, 0, 0, false};
    windowDef.fontFolder = std::filesystem::path(SLIMELANE_TEST_ASSETS) / "fonts";
    windowDef.renderer = RendererPreference::Software;
    std::string error;
    auto window = SdlBackend::Create(windowDef, error);
    ASSERT_TRUE(window) << error;
    engine.LoadMedia();
    engine.GetScreen() = replay.header.screen;
    PlaySettings::Current = PlaySettings::Classic();
    ReplayBackend player(replay, *window);
    engine.SetBackend(&player);
    Scenes::RegisterAll(engine, assets);
    engine.LoadSceneNow(Scenes::GAME);

    const auto press = [](SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    };
    press(SDLK_4);  // ×8
    int64_t framesStill = 0, frames = 0;
    const ReplayWindowEnd end = RunReplayWindow(
        engine, *window, player, replay,
        [&](int64_t step) {
            if (step > OPEN + 1 && step <= CLOSE) ++framesStill;  // counted per step here, per frame below
            if (step == END) press(SDLK_ESCAPE);                  // leave once the last step has run
        },
        0, nullptr, &frames);
    EXPECT_EQ(end, ReplayWindowEnd::Left);
    EXPECT_EQ(static_cast<int64_t>(engine.GetTime().frameCount), END);
    EXPECT_EQ(framesStill, CLOSE - OPEN - 1);  // every step of the pause still ran
    EXPECT_EQ(StateHash::Of(engine), straight);
    // At ×8 the steps outside the pause take some 15 frames, its first second 8 more; the other
    // 59 seconds six or seven frames, where playing them would take 443.
    EXPECT_LT(frames, 80) << "display frames";
    engine.SetBackend(nullptr);
}

}  // namespace
