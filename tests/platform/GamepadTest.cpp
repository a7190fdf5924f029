// Game controllers as keys: one key press per push of a button or of the stick, the stick's
// hysteresis, keys held by two controllers, and a controller pulled out mid-press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"

namespace {

// The keys pressed in each frame, as "Up", "Left", ...
class GamepadTest : public ::testing::Test {
protected:
    // Starts the input frame before applying the queued changes, so a key held over from an
    // earlier frame no longer counts as newly down and isn't recorded twice.
    void Frame() {
        input.BeginFrame();
        pads.ApplyQueued(input);
        // Presses landing in one frame are recorded in this list's order, and a key left out of it
        // would never show up in `presses`.
        for (Key key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter, Key::Escape, Key::O, Key::E, Key::Q})
            if (input.GetKeyDown(key)) presses.push_back(std::string(KeyName(key)));
    }
    // Queues one change and steps one frame, so each point of a path is judged by itself and
    // `presses` stays in the order of the pushes.
    void Stick(float x, float y, int32_t id = 1) {
        Gamepad::Change change;
        change.kind = Gamepad::Change::Kind::Stick;
        change.id = id;
        change.x = x;
        change.y = y;
        pads.Queue(change);
        Frame();
    }
    void Button(PadButton button, bool down, int32_t id = 1) {
        Gamepad::Change change;
        change.kind = Gamepad::Change::Kind::Button;
        change.id = id;
        change.button = button;
        change.down = down;
        pads.Queue(change);
        Frame();
    }

    Input input;
    Gamepad pads;
    std::vector<std::string> presses;
};

using Keys = std::vector<std::string>;

}  // namespace

TEST_F(GamepadTest, TheStickPressesOnceAPushAndOnlyAgainAfterComingBackToTheMiddle) {
    struct Point {
        float x, y;
    };
    struct Case {
        const char* what;
        std::vector<Point> path;
        Keys presses;
    };
    // The cases bracket the thresholds without naming them: 0.45 on an axis must not press while
    // 0.7 must, and 0.3 must keep a push alive while 0.2 on both axes must end it. Positive y is
    // Up.
    const Case cases[] = {
        {"a push and back", {{1, 0}, {0, 0}}, {"Right"}},
        {"held at the edge for a while", {{0.9f, 0}, {1, 0}, {0.8f, 0.1f}, {0.95f, 0}}, {"Right"}},
        {"under the press threshold", {{0.45f, 0}, {0, 0.45f}, {-0.45f, -0.45f}}, {}},
        {"let back only to between the thresholds", {{0, 1}, {0, 0.3f}, {0, 1}, {0, 0.3f}}, {"Up"}},
        {"rolled round without passing the middle", {{-1, 0}, {0, 1}, {1, 0}, {0, -1}}, {"Left"}},
        {"back under the release threshold in between", {{0, -1}, {0.2f, -0.2f}, {0, -1}, {0, 0}, {-1, 0}},
         {"Down", "Down", "Left"}},
        {"the larger axis decides", {{0.6f, 0.7f}, {0, 0}, {-0.9f, 0.55f}}, {"Up", "Left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so each starts from fresh state. Otherwise the rolled case,
        // which ends at (0, -1), would swallow the first Down of the case after it.
        pads = Gamepad();
        input = Input();
        presses.clear();
        pads.Connect(1);
        for (const Point& point : c.path) Stick(point.x, point.y);
        EXPECT_EQ(presses, c.presses);
    }
}

TEST_F(GamepadTest, ButtonsPlayTheirKeysOncePerPress) {
    pads.Connect(1);
    // B and Start both play Escape; letting each button go before the next is pushed makes the
    // second Escape a new press.
    for (PadButton button : {PadButton::Up, PadButton::A, PadButton::B, PadButton::Start, PadButton::Back,
                              PadButton::RightShoulder, PadButton::LeftShoulder}) {
        Button(button, true);
        Frame();  // held: no second press
        Button(button, false);
    }
    EXPECT_EQ(presses, (Keys{"Up", "Enter", "Escape", "Escape", "O", "E", "Q"}));
}

TEST_F(GamepadTest, AKeyHeldByTwoControllersIsReleasedWhenTheLastLetsGo) {
    pads.Connect(1);
    pads.Connect(2);
    Button(PadButton::Left, true, 1);
    Stick(-1, 0, 2);  // the second one leans the same way: Left stays held, not pressed again
    // Controller 2's stick still holds Left here, so this release must not lift the key.
    Button(PadButton::Left, false, 1);
    EXPECT_TRUE(input.GetKey(Key::Left));
    Stick(0, 0, 2);
    EXPECT_FALSE(input.GetKey(Key::Left));
    EXPECT_EQ(presses, (Keys{"Left"}));
}

TEST_F(GamepadTest, AControllerPulledOutReleasesWhatItHeldAndIsForgotten) {
    pads.Connect(1);
    EXPECT_EQ(pads.Connected(), 1);
    Button(PadButton::A, true);
    Stick(0, 1);
    // The checks below run without another frame, so the keys must come up within this call.
    pads.Disconnect(1, input);
    EXPECT_FALSE(input.GetKey(Key::Enter));
    EXPECT_FALSE(input.GetKey(Key::Up));
    EXPECT_EQ(pads.Connected(), 0);
    Button(PadButton::B, true);  // from a controller no longer there: nothing
    EXPECT_EQ(presses, (Keys{"Enter", "Up"}));
}
