// The input of the current frame: pointer events (mouse and touch alike) and keys.
//
// Screen positions are in pixels of the drawing area with the origin at the BOTTOM-LEFT and
// y growing upward, so "up" on the screen is +y, as in the world. The backend (or a QA
// script) pushes events during frame step 1; the engine hands pointer events to the UI
// (platform/ui/EventSystem) in the same step, and clears them when the next frame begins.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

enum class Key : uint8_t {
    Unknown = 0,
    Escape,  // the back key
    F11,
    Left, Right, Up, Down,
    W, A, S, D,
    Space, Enter,
    Tab, Shift,  // moving the focus between buttons (Shift held: backwards)
    O,           // the game's settings (options)
    E, Q,        // the aim cursor over the lane's traps: the next one, the one before
    Count
};

// "Escape" / "Esc" / "Back", "F11", "Left", "W", "Tab", "Shift", "O", ... (case-insensitive);
// nullopt if unknown.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

struct PointerEvent {
    enum class Type : uint8_t { Down, Up, Move };
    Type type = Type::Down;
    Vec2 position;    // pixels, origin bottom-left
    int32_t id = 0;   // 0 for the mouse, a finger's index for touch
};

class Input {
public:
    Input() { pointerEvents.reserve(64); }

    // During frame step 1 (the backend): events of this frame.
    void PushPointer(PointerEvent event);
    void PushKey(Key key, bool down);
    // Between frames (a QA script): events delivered at the start of the next frame.
    void QueuePointer(PointerEvent event) { queuedPointers.push_back(event); }
    void QueueKey(Key key, bool down) { queuedKeys.push_back({key, down}); }

    // Pointer events of this frame, in arrival order.
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents; }
    // The last known pointer position and whether a pointer is held down.
    Vec2 PointerPosition() const { return pointerPosition; }
    bool PointerHeld() const { return pointerHeld; }

    bool GetKey(Key key) const { return held[Index(key)]; }
    bool GetKeyDown(Key key) const { return pressedThisFrame[Index(key)]; }
    bool GetKeyUp(Key key) const { return releasedThisFrame[Index(key)]; }

    // Called by the engine when a frame begins.
    void BeginFrame();

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    struct KeyChange {
        Key key;
        bool down;
    };
    std::vector<PointerEvent> pointerEvents;
    std::vector<PointerEvent> queuedPointers;
    std::vector<KeyChange> queuedKeys;
    Vec2 pointerPosition;
    bool pointerHeld = false;
    std::array<bool, static_cast<std::size_t>(Key::Count)> held{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> pressedThisFrame{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> releasedThisFrame{};
};
