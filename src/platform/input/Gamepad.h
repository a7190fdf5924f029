// The game controllers: which are connected, and what their buttons and left sticks do.
// A controller plays as the keyboard does: its d-pad and its left stick press the arrow keys,
// A presses Enter, B and Start press Escape, Back (View, Select) presses O, the right and left
// shoulders press E and Q. So every gesture goes through the same gates as the keys (the board's
// swipes, the focus ring, the back key, the settings key, the trap aim), and a recorded replay
// holds it as the keys it pressed, with nothing new to read.
//
// One push is one key press: a d-pad button presses its arrow while held; the stick presses
// the arrow of its dominant axis once it leans past PRESS_THRESHOLD and keeps holding that
// one arrow, whatever way it turns, until it comes back under RELEASE_THRESHOLD on both axes
// (hysteresis), so a stick resting near the edge or rolled from side to side never swipes
// twice. A key several controllers hold is released when the last of them lets go.
//
// The backend reports controllers during frame step 1 (Connect, SetButton, SetStick); a QA
// script queues the same calls between frames (Queue), carried out at the next frame's input
// step. Nothing is allocated once the engine is made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/input/Input.h"

enum class PadButton : uint8_t { A, B, Start, Up, Down, Left, Right, Back, RightShoulder, LeftShoulder, Count };

class Gamepad {
public:
    static constexpr std::size_t MAX_CONTROLLERS = 8;
    // Stick leans as a share of full travel (0..1).
    static constexpr float PRESS_THRESHOLD = 0.5f;
    static constexpr float RELEASE_THRESHOLD = 0.25f;
    // The controller a QA script plays with (`pad connect`).
    static constexpr int32_t SCRIPTED_ID = -1;

    struct Change {
        enum class Kind : uint8_t { Connect, Disconnect, Button, Stick };
        Kind kind = Kind::Connect;
        int32_t id = SCRIPTED_ID;
        PadButton button = PadButton::A;
        bool down = false;
        float x = 0, y = 0;  // Stick: right and up are positive, -1..1
    };

    Gamepad() { queued.reserve(64); }

    // A controller with that id came (nothing when it is known or MAX_CONTROLLERS are there) or
    // went (the keys it held are released).
    void Connect(int32_t id);
    void Disconnect(int32_t id, Input& input);
    bool IsConnected(int32_t id) const { return Find(id) != nullptr; }
    int Connected() const;

    // A button went down or up; the left stick is at x, y (each -1..1, x to the right, y UP).
    // Unknown controllers are ignored.
    void SetButton(int32_t id, PadButton button, bool down, Input& input);
    void SetStick(int32_t id, float x, float y, Input& input);

    // Between frames: a change carried out at the next frame's input step.
    void Queue(const Change& change) { queued.push_back(change); }
    // Frame step 1 (the engine): the queued changes, in order.
    void ApplyQueued(Input& input);

    // The key a pad button plays (A: Enter; B, Start: Escape; the d-pad: the arrows; Back: O;
    // the right and left shoulders: E and Q).
    static Key KeyFor(PadButton button);

private:
    // The keys a controller can hold: the four arrows, Enter, Escape, O, E and Q.
    static constexpr std::size_t KEY_SLOTS = 9;
    struct Controller {
        int32_t id = 0;
        bool connected = false;
        std::array<bool, static_cast<std::size_t>(PadButton::Count)> buttons{};
        float stickX = 0, stickY = 0;
        Key stickKey = Key::Unknown;  // the arrow the stick holds, Unknown when it rests
    };

    Controller* Find(int32_t id);
    const Controller* Find(int32_t id) const;
    static void UpdateStick(Controller& controller);
    // Presses or releases every key whose "held by some controller" changed.
    void Sync(Input& input);
    bool Holds(const Controller& controller, Key key) const;

    std::array<Controller, MAX_CONTROLLERS> controllers{};
    std::array<bool, KEY_SLOTS> pressed{};  // what the controllers hold now, as pushed to the input
    std::vector<Change> queued;
};
