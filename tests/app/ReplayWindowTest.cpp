// The window's replay viewer: the keys that drive it, and that its bar over the frame leaves
// the watched game alone (the same state hash at every step, with the bar drawn or not).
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

}  // namespace
