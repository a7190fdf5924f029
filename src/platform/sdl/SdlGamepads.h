// The window's game controllers through SDL's game controller API: every controller there is
// at the start is opened, one plugged in later is opened as SDL reports it, and one pulled
// out is closed (the keys it held are released). Their buttons and left sticks go to the
// engine's Gamepad, which plays them as keys. Mappings are SDL's own database, plus the
// lines of a gamecontrollerdb.txt in the assets' input folder when there is one.
#pragma once

#include <SDL.h>

#include <array>
#include <filesystem>
#include <optional>

#include "platform/input/Gamepad.h"

class Engine;

class SdlGamepads {
public:
    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Starts SDL's controller support (false, logged, when it cannot: the game plays without),
    // reads the extra mappings (a missing file is no error) and opens the controllers there are.
    bool Start(Engine& engine, const std::filesystem::path& mappings);
    // A controller event of SDL: added, removed, a button or an axis. True if it was one.
    bool Handle(const SDL_Event& event, Engine& engine);
    // After the poll's events: the sticks that moved are set, both axes at once. SDL reports
    // each axis alone, so a stick swung from one side to another would otherwise pass through
    // the middle between the two events, and swipe twice.
    void EndPoll(Engine& engine);
    int Open() const;
    // Makes the controllers open here known to `engine`'s Gamepad: the window hands itself to
    // a new engine at each session (a restart from the title, a continued run), and that one
    // has seen none of the "added" events.
    void Announce(Engine& engine) const;

    static std::optional<PadButton> ButtonFor(Uint8 button);

private:
    void OpenDevice(int deviceIndex, Engine& engine);
    void Close(SDL_JoystickID id, Engine& engine);

    struct Slot {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        float x = 0, y = 0;  // the left stick, y up
        bool moved = false;
    };
    Slot* Find(SDL_JoystickID id);
    std::array<Slot, Gamepad::MAX_CONTROLLERS> slots{};
    bool started = false;
};
