// Where the game's window opens, and what of it the preferences keep from one session to the
// next: its size and position as a window (while fullscreen, the place it goes back to) and
// whether it is fullscreen. The stored values are checked and fitted to the displays here,
// without SDL, so that a broken preference or a display unplugged since the last session never
// opens a window nobody can see.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Preferences.h"

// A rectangle of the desktop in window units (SDL's screen coordinates).
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowRect&) const = default;
};

struct WindowState {
    int width = 1600;  // the window's size as a window, also while it is fullscreen
    int height = 740;
    bool hasPosition = false;  // false: the window system places it (centred)
    int x = 0;                 // the window's top-left corner on the desktop
    int y = 0;
    bool fullscreen = false;

    bool operator==(const WindowState&) const = default;
};

class WindowPlacement {
public:
    static constexpr const char* WIDTH_KEY = "WindowWidth";
    static constexpr const char* HEIGHT_KEY = "WindowHeight";
    static constexpr const char* X_KEY = "WindowX";
    static constexpr const char* Y_KEY = "WindowY";
    static constexpr const char* FULLSCREEN_KEY = "WindowFullscreen";
    // The smallest window a restored size makes (a display smaller than that is filled), and
    // the largest side a stored size may have (the limit of --window); a larger one is broken.
    static constexpr int MIN_WIDTH = 320;
    static constexpr int MIN_HEIGHT = 180;
    static constexpr int MAX_SIDE = 16384;

    // True when the preferences hold any of the window's keys.
    static bool HasStored(const Preferences::Table& stored);
    // The stored state over `defaults`. Size and position are each read as a pair: one that is
    // missing keeps the default's; one with a value that is not a whole number, or a side of 0
    // or less or past MAX_SIDE, is ignored (the default's), a side under the minimum is raised
    // to it; a fullscreen flag other than 0 or 1 is ignored. Each problem is one line in
    // `problems`, naming the key.
    static WindowState Read(const Preferences::Table& stored, const WindowState& defaults,
                            std::vector<std::string>& problems);
    // Writes the state's keys (without a position, the stored one goes).
    static void Store(Preferences& preferences, const WindowState& state);
    // True when the preferences hold exactly the state's keys (a position only if it has one).
    static bool Holds(const Preferences::Table& stored, const WindowState& state);

    // The state fitted to the displays (their usable bounds, the first display first): the
    // window goes on the display it overlaps most, or on the first one when it overlaps none
    // (centred there) or has no position (centred); a size larger than that display shrinks,
    // both sides by the same factor so the window keeps its shape (but not under the minimum);
    // a window that reaches past the display's edges is moved back inside. With no display
    // known the state is kept as it is. `keepSize` fits the position only (a size asked for on
    // the command line). Each change is one line in `notes`.
    static WindowState Fit(const WindowState& wanted, std::span<const WindowRect> displays, bool keepSize,
                           std::vector<std::string>& notes);
    // The display the window overlaps most; -1 when it has no position or overlaps none.
    static int DisplayOf(const WindowState& state, std::span<const WindowRect> displays);
};
