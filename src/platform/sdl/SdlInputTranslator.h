// Turns SDL events into engine input: the mouse is pointer 0, touch fingers are pointers
// 1..10, positions in drawable pixels with the origin at the bottom-left (y up); keys become
// `Key`s; focus loss or minimising pauses the application once, regaining focus or
// restoring resumes it once; closing the window (or SDL_QUIT) quits the engine.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>

#include "platform/input/Input.h"

class Engine;

class SdlInputTranslator {
public:
    SdlInputTranslator();

    // The window's size (mouse coordinates) and its drawable size (engine pixels); they
    // differ on high-density displays.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    void Handle(const SDL_Event& event, Engine& engine);

    bool Paused() const { return paused; }
    static std::optional<Key> KeyFor(SDL_Keycode code);

    static constexpr int MAX_FINGERS = 10;

private:
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromTouch(float x, float y) const;
    int FingerSlot(SDL_FingerID finger, bool claim);
    void SetPaused(bool value, Engine& engine);

    int windowWidth = 1, windowHeight = 1, drawableWidth = 1, drawableHeight = 1;
    std::array<SDL_FingerID, MAX_FINGERS> fingers{};
    std::array<bool, MAX_FINGERS> fingerDown{};
    bool paused = false;
};
