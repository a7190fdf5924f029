/*
 * Turns controller buttons and sticks into key presses. Each report updates the record of one
 * controller, then Sync works out from all records which keys are held and pushes just the
 * differences to the input. Queued changes go through the same methods as direct ones.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>
#include <cmath>

namespace {

// Sync pairs this list with pressed by index, so both need the same length. A key that KeyFor or
// the stick can give but that is absent here would never be pushed.
constexpr std::array<Key, 9> PAD_KEYS = {Key::Up,    Key::Down,   Key::Left, Key::Right, Key::Enter,
                                         Key::Escape, Key::O, Key::E, Key::Q};

// NaN and both infinities count as a resting axis, 0; a finite 1.7 becomes 1.
float Clamp(float value) { return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f; }

}  // namespace

Key Gamepad::KeyFor(PadButton button) {
    switch (button) {
        case PadButton::A: return Key::Enter;
        case PadButton::B: case PadButton::Start: return Key::Escape;
        case PadButton::Up: return Key::Up;
        case PadButton::Down: return Key::Down;
        case PadButton::Left: return Key::Left;
        case PadButton::Right: return Key::Right;
        case PadButton::Back: return Key::O;
        case PadButton::RightShoulder: return Key::E;
        case PadButton::LeftShoulder: return Key::Q;
        case PadButton::Count: break;
    }
    return Key::Unknown;
}

// Free slots carry id 0, so the connected test keeps them from matching a real controller 0.
Gamepad::Controller* Gamepad::Find(int32_t id) {
    for (Controller& controller : controllers)
        if (controller.connected && controller.id == id) return &controller;
    return nullptr;
}

const Gamepad::Controller* Gamepad::Find(int32_t id) const {
    for (const Controller& controller : controllers)
        if (controller.connected && controller.id == id) return &controller;
    return nullptr;
}

int Gamepad::Connected() const {
    return static_cast<int>(std::count_if(controllers.begin(), controllers.end(),
                                          [](const Controller& controller) { return controller.connected; }));
}

void Gamepad::Connect(int32_t id) {
    if (Find(id)) return;
    for (Controller& controller : controllers)
        if (!controller.connected) {
            controller = Controller{};
            controller.id = id;
            controller.connected = true;
            return;
        }
}

void Gamepad::Disconnect(int32_t id, Input& input) {
    Controller* controller = Find(id);
    if (!controller) return;
    *controller = Controller{};
    // The record is already cleared, so keys that no other controller holds go up here.
    Sync(input);
}

void Gamepad::SetButton(int32_t id, PadButton button, bool down, Input& input) {
    Controller* controller = Find(id);
    if (!controller || button == PadButton::Count) return;
    controller->buttons[static_cast<std::size_t>(button)] = down;
    Sync(input);
}

void Gamepad::SetStick(int32_t id, float x, float y, Input& input) {
    Controller* controller = Find(id);
    if (!controller) return;
    controller->stickX = Clamp(x);
    controller->stickY = Clamp(y);
    UpdateStick(*controller);
    Sync(input);
}

// A resting stick takes the arrow of its dominant axis once it leans past the press
// threshold; a leaning one keeps its arrow until it is back under the release threshold.
void Gamepad::UpdateStick(Controller& controller) {
    // Example: (0.6, 0.3) takes Right; (0.1, 0.9) still holds Right because one axis is over 0.25;
    // (0.2, 0.2) lets go. A new arrow has to wait for the next report, since the release returns
    // at once.
    const float ax = std::fabs(controller.stickX), ay = std::fabs(controller.stickY);
    if (controller.stickKey != Key::Unknown) {
        if (ax < RELEASE_THRESHOLD && ay < RELEASE_THRESHOLD) controller.stickKey = Key::Unknown;
        return;
    }
    if (std::max(ax, ay) < PRESS_THRESHOLD) return;
    // A tie goes to the vertical axis: (0.5, 0.5) gives Up.
    if (ax > ay) controller.stickKey = controller.stickX > 0 ? Key::Right : Key::Left;
    else controller.stickKey = controller.stickY > 0 ? Key::Up : Key::Down;
}

// Several sources can hold one key: with B and Start both down, letting go of B leaves Escape held
// through Start.
bool Gamepad::Holds(const Controller& controller, Key key) const {
    if (controller.stickKey == key) return true;
    for (std::size_t b = 0; b < controller.buttons.size(); ++b)
        if (controller.buttons[b] && KeyFor(static_cast<PadButton>(b)) == key) return true;
    return false;
}

// Recomputes every key from scratch instead of counting presses, so a repeated report of the same
// state pushes nothing.
void Gamepad::Sync(Input& input) {
    for (std::size_t k = 0; k < PAD_KEYS.size(); ++k) {
        const Key key = PAD_KEYS[k];
        bool held = false;
        for (const Controller& controller : controllers)
            if (controller.connected && Holds(controller, key)) held = true;
        if (held == pressed[k]) continue;
        pressed[k] = held;
        input.PushKey(key, held);
    }
}

// Each change syncs by itself, so a press and its release queued together still reach the input as
// two key events.
void Gamepad::ApplyQueued(Input& input) {
    for (const Change& change : queued) {
        switch (change.kind) {
            case Change::Kind::Connect: Connect(change.id); break;
            case Change::Kind::Disconnect: Disconnect(change.id, input); break;
            case Change::Kind::Button: SetButton(change.id, change.button, change.down, input); break;
            case Change::Kind::Stick: SetStick(change.id, change.x, change.y, input); break;
        }
    }
    queued.clear();
}
