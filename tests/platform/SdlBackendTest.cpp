// The window on SDL's dummy display (1024 × 768): F11 lays the game out for the whole display
// and back for the window's own size and place; the window's state goes to the preferences,
// but never while the engine replays, and over whatever else they hold for it.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/input/Input.h"
#include "support/TempDir.h"

namespace {

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this hint when its video part starts, so it must come before the window is
        // created.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        EngineDef def;
        def.dataDirectory = data.Path();
        def.loadPreferences = false;
        engine = std::make_unique<Engine>(def);
    }
    // The engine was given a plain pointer to the window, so it must go first. Left to the member
    // order, the window would be destroyed before the engine.
    void TearDown() override {
        engine.reset();
        window.reset();
    }

    // If creation fails, the assertion returns before SetBackend, so the engine is not handed a
    // null window.
    void Open(const WindowState& state) {
        SdlWindowDef def;
        def.state = state;
        def.fontFolder = std::filesystem::path(SLIMELANE_TEST_ASSETS) / "fonts";
        std::string error;
        window = SdlBackend::Create(def, error);
        ASSERT_TRUE(window) << error;
        engine->SetBackend(window.get());
    }
    void PressF11() {
        // The release is queued with the press so that F11 is not left held, and a second call
        // counts as a new press. Both wait in SDL's queue until the step below handles them in one
        // frame.
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = SDLK_F11;
            event.key.keysym.scancode = SDL_SCANCODE_F11;
            SDL_PushEvent(&event);
        }
        engine->StepFixed();
    }
    std::string Screen() const {
        return std::to_string(engine->GetScreen().width) + "x" + std::to_string(engine->GetScreen().height);
    }

    TempDir data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlBackend> window;
};

TEST_F(SdlBackendTest, F11LaysTheGameOutForTheDisplayAndBackForTheWindow) {
    // The state lists the width and height first, the position as its fourth and fifth values, and
    // fullscreen last.
    Open({800, 600, true, 10, 20, false});
    engine->StepFixed();
    EXPECT_EQ(Screen(), "800x600");
    PressF11();
    EXPECT_TRUE(window->Fullscreen());
    EXPECT_EQ(Screen(), "1024x768");
    const WindowState full = window->State();
    EXPECT_TRUE(full.fullscreen);
    // While fullscreen, the state keeps the window's 800 and not the display's 1024; without that
    // the second F11 would have no size to return to.
    EXPECT_EQ(full.width, 800);  // the size it goes back to
    PressF11();
    EXPECT_FALSE(window->Fullscreen());
    EXPECT_EQ(Screen(), "800x600");
    EXPECT_EQ(window->State(), (WindowState{800, 600, true, 10, 20, false}));
}

TEST_F(SdlBackendTest, AWindowOpenedFullscreenCoversTheDisplayAndGoesBackToItsStoredSize) {
    // No windowed frame comes before this, so the size to go back to can come only from the state
    // passed in.
    Open({640, 480, true, 30, 40, true});
    engine->StepFixed();
    EXPECT_TRUE(window->Fullscreen());
    EXPECT_EQ(Screen(), "1024x768");
    PressF11();
    EXPECT_EQ(Screen(), "640x480");
    EXPECT_EQ(window->State(), (WindowState{640, 480, true, 30, 40, false}));
}

TEST_F(SdlBackendTest, AClickRightAfterF11IsPlacedOnTheFullscreenLayout) {
    Open({800, 600, true, 10, 20, false});
    engine->StepFixed();
    // The key goes into the queue before the click, and that order is what is tested: the layout
    // must change before the click's position is converted.
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&press);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 75;
    SDL_PushEvent(&click);
    engine->StepFixed();  // both in one frame
    EXPECT_EQ(Screen(), "1024x768");
    const auto& events = engine->GetInput().PointerEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].position.x, 100);
    // SDL counts y from the top and the engine from the bottom: 768 - 75 = 693 on the display,
    // where the old 600-high layout would give 525.
    EXPECT_FLOAT_EQ(events[0].position.y, 693);  // from the display's bottom, not 525 from the window's
}

TEST_F(SdlBackendTest, TheStateIsWrittenOnlyWhenTheEngineDoesNotReplay) {
    Open({800, 600, true, 10, 20, false});
    // Going fullscreen first makes the state differ from the one the window was opened with, so
    // the save below has a change to record.
    PressF11();
    engine->SetReplaying(true);
    window->SaveState(*engine);
    EXPECT_FALSE(engine->GetPreferences().HasKey(WindowPlacement::FULLSCREEN_KEY));
    EXPECT_FALSE(data.Exists("preferences.json"));

    engine->SetReplaying(false);
    window->SaveState(*engine);
    // Peek reads the file and not the engine's own table, so this shows that SaveState wrote to
    // disk.
    const Preferences::Table stored = Preferences::Peek(data / "preferences.json");
    std::vector<std::string> problems;
    EXPECT_EQ(WindowPlacement::Read(stored, {}, problems), (WindowState{800, 600, true, 10, 20, true}));

    // A restored run brings back the preferences it began with: the window's own state wins.
    engine->GetPreferences().SetInt(WindowPlacement::WIDTH_KEY, 1234);
    // One key now holds a wrong value and another is missing. SaveState must write both again even
    // though the window has not changed since the last save; skipping an unchanged state would
    // leave 1234 as the width.
    engine->GetPreferences().DeleteKey(WindowPlacement::X_KEY);
    window->SaveState(*engine);
    EXPECT_EQ(WindowPlacement::Read(Preferences::Peek(data / "preferences.json"), {}, problems),
              (WindowState{800, 600, true, 10, 20, true}));
}

}  // namespace
