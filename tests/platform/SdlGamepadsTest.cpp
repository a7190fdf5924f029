// A controller through SDL's own event path (SDL's virtual controller, plugged in while the
// game runs) on the game scene: the stick and the d-pad swipe the board once per push and
// through the keys' gates, B closes a popup as Esc does, Start pauses, and pulling the
// controller out counts it gone.
#include "platform/sdl/SdlGamepads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "core/GameManager.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/input/Gamepad.h"
#include "ui/UIManager.h"

namespace {

// The window backend's share of the work (SdlBackend::PollInput): the open controllers made
// known to the engine, then SDL's controller events, at the input step.
class PadBackend final : public Backend {
public:
    void PollInput(Engine& engine) override {
        pads.Announce(engine);
        SDL_Event event;
        while (SDL_PollEvent(&event)) pads.Handle(event, engine);
        pads.EndPoll(engine);
    }
    void Render(Engine&) override {}
    const char* Name() const override { return "pads"; }

    SdlGamepads pads;
};

class SdlGamepadsTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        engine->SetBackend(&backend);
        ASSERT_TRUE(backend.pads.Start(*engine, {}));
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        instance = SDL_JoystickGetDeviceInstanceID(device);
        Frames(1);  // the "added" event: opened
        joystick = SDL_JoystickFromInstanceID(instance);
        ASSERT_NE(joystick, nullptr);
        Lay(". . . . / . Water1 . .");
        Frames(2);
    }
    void TearDown() override {
        engine->SetBackend(nullptr);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        BoardFixture::TearDown();
    }

    // Leans the left stick (SDL's axes: y grows downward) and steps a frame.
    void Stick(float x, float y) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-y * 32767));
        Frames(1);
    }
    void Tap(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        Frames(1);
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        Frames(1);
    }
    Vec2i Block() {
        for (MergeSlot* slot : Grid().slots)
            if (slot->Occupied()) return slot->coordinates;
        return {-1, -1};
    }
    const char* Popup() { return engine->FindComponent<UIManager>()->OpenPopup(); }

    PadBackend backend;
    int device = -1;
    SDL_JoystickID instance = -1;
    SDL_Joystick* joystick = nullptr;
};

}  // namespace

TEST_F(SdlGamepadsTest, TheStickSwipesOncePerPushAndAgainOnlyAfterComingBack) {
    ASSERT_EQ(engine->GetGamepad().Connected(), 1);
    Stick(1, 0);
    EXPECT_EQ(Block(), (Vec2i{3, 1}));
    Lay(". . . . / . Water1 . .");
    Seconds(0.3);  // held over the edge past the board's wait: no second swipe
    Stick(0.4f, 0.1f);  // eased back, not under the release threshold
    Stick(0, 1);
    EXPECT_EQ(Block(), (Vec2i{1, 1}));
    Stick(0, 0);
    Stick(0, 1);
    EXPECT_EQ(Block(), (Vec2i{1, 0}));
}

TEST_F(SdlGamepadsTest, TheDpadSwipesThroughTheGatesOfTheKeysAndBAndStartAreTheBackKey) {
    Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(Block(), (Vec2i{0, 1}));
    Seconds(0.15);

    Tap(SDL_CONTROLLER_BUTTON_START);  // pauses
    ASSERT_STREQ(Popup(), "PausePopup");
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::Pause);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the pause holds the board
    Stick(1, 0);
    Stick(0, 0);
    EXPECT_EQ(Block(), (Vec2i{0, 1}));

    Tap(SDL_CONTROLLER_BUTTON_B);  // back: closes the popup and resumes
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::Playing);
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Block(), (Vec2i{0, 3}));
}

TEST_F(SdlGamepadsTest, AControllerPulledOutIsGoneAndLeavesNoKeyHeld) {
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    Frames(1);
    ASSERT_TRUE(engine->GetInput().GetKey(Key::Right));
    SDL_JoystickDetachVirtual(device);
    device = -1;
    Frames(1);
    EXPECT_EQ(engine->GetGamepad().Connected(), 0);
    EXPECT_EQ(backend.pads.Open(), 0);
    EXPECT_FALSE(engine->GetInput().GetKey(Key::Right));
}

// The window goes on with a new engine at each session: the controller it has open plays there
// too, without being plugged in again.
TEST_F(SdlGamepadsTest, AControllerOpenBeforeANewEngineTookTheWindowPlaysThere) {
    engine->SetBackend(nullptr);
    StartScene();
    engine->SetBackend(&backend);
    EXPECT_EQ(engine->GetGamepad().Connected(), 0);
    Frames(1);
    EXPECT_EQ(engine->GetGamepad().Connected(), 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    Frames(1);
    EXPECT_TRUE(engine->GetInput().GetKey(Key::Enter));
}
