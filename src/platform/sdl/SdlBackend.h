// The window backend: a resizable SDL2 window ("Slime Lane", high-density aware) with the
// SDL2 renderer: accelerated with vsync when there is one and it rasterises on a GPU, else
// SDL's software renderer blitting into the window's framebuffer (RendererChoice; the player
// may choose). At the input step it sets the screen to the drawable size in pixels, again
// whenever the window's size changes, and turns SDL events into engine input (F11 also toggles
// desktop fullscreen, F3 the frame-time overlay; game controllers are opened at the first poll
// and as they are plugged in); at the drawing step it draws the frame and presents it. The
// window's size, place and fullscreen state go to the preferences a second after they last
// changed and at quit, never while the engine replays.
// A viewer that feeds the engine another input (a replay) reads the window with PollWindowOnly.
#pragma once

#include <SDL.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/WindowPlacement.h"
#include "platform/render/RendererChoice.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlInputTranslator.h"

struct SdlWindowDef {
    WindowState state;           // the size, place and fullscreen state to open with
    bool fitToDisplays = false;  // the state was stored by an earlier session: fit it to the displays
    bool keepSize = false;       // with fitToDisplays: the size was asked for, fit the place only
    std::filesystem::path fontFolder;  // assets/fonts
    std::filesystem::path iconFile;    // the window's icon (a PNG); none when empty
    RendererPreference renderer = RendererPreference::Auto;
    std::string rendererChosenBy = "--renderer";  // who chose it, for the log
};

// What the window's events said in one PollWindowOnly: the engine's input saw none of them.
struct SdlWindowPoll {
    struct KeyPress {
        SDL_Keycode code = SDLK_UNKNOWN;
        bool repeat = false;  // the key is held and this is the keyboard's repeat
    };
    static constexpr int MAX_KEYS = 16;
    bool closed = false;   // the window was closed (or SDL was asked to quit)
    bool exposed = false;  // the window must be drawn again: shown, exposed, resized
    int keyCount = 0;      // keys that went down, in order; past MAX_KEYS they are dropped
    std::array<KeyPress, MAX_KEYS> keys{};
};

class SdlBackend final : public Backend {
public:
    // nullptr with `error` set when there is no display or no renderer, or no font.
    static std::unique_ptr<SdlBackend> Create(const SdlWindowDef& def, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollInput(Engine& engine) override;
    void Render(Engine& engine) override;
    const char* Name() const override { return software ? "sdl-software" : "sdl"; }

    // True when presenting waits for the display's refresh (the loop then need not sleep).
    bool VSync() const { return vsync; }
    // Without vsync, the window's loop can hold a drawn frame back and present it at the
    // moment it is due: drawing takes as long as the frame has, but the presents come at a
    // steady pace. While held back, Render draws and flushes the frame without presenting it;
    // PresentHeld presents it (false when there is none). Switching it off presents any held frame.
    void HoldPresents(bool on);
    bool HoldingPresents() const { return holdPresents; }
    bool PresentHeld();
    // Desktop fullscreen on the window's display, or back to the size and place the window had.
    // Why the window draws with the renderer it has (logged at start).
    const std::string& RendererReason() const { return rendererReason; }
    void ToggleFullscreen();
    void SetFullscreen(bool on);
    bool Fullscreen() const;
    // What the preferences keep of the window now: its size and place as a window (while
    // fullscreen, those it goes back to) and whether it is fullscreen.
    WindowState State() const;
    // "1600x740 at (160, 170), drawing 1600x740 pixels", for the log.
    std::string Describe() const;
    // Writes the window's state to the engine's preferences (and the file) unless they hold it
    // already; nothing while the engine replays. The loop calls it at quit.
    void SaveState(Engine& engine);
    // The usable bounds of every display, the first display first.
    static std::vector<WindowRect> Displays();
    // Takes the window's queued events without turning any into engine input, application
    // notifications or a quit: for a viewer whose engine gets its input elsewhere. F11 still
    // toggles fullscreen; F3 does nothing here.
    SdlWindowPoll PollWindowOnly();
    // Frames are drawn at `size` and scaled to fit the window, bars around them (a replay at
    // the size it was recorded at); an empty size draws at the window's own size again.
    void SetDrawingSize(int width, int height);
    // The window's drawable size in pixels.
    void DrawableSize(int& width, int& height) const;
    SdlDrawer& Drawer() { return *drawer; }

private:
    SdlBackend() = default;
    // The engine's screen and the input's sizes from what the window is now.
    void RefreshSizes(Engine* engine);
    // A move or a resize: a window (not fullscreen, maximised or minimised) keeps its new
    // geometry to go back to; the state is written once it has rested for SAVE_DELAY_MS.
    void NoteWindowChange();
    void HandleWindowEvent(const SDL_Event& event, Engine* engine);
    // A window manager frames a window after it is placed: one made at (x, y) shows its frame
    // there and its inside a title bar lower, and one back from fullscreen is placed before it
    // has its frame again. Once the frame is known the window is put where it was asked for.
    void SettlePlacement();

    static constexpr int SETTLE_POLLS = 30;  // polls to wait for the frame before placing anyway

    static constexpr uint64_t SAVE_DELAY_MS = 1000;
    // The keys the window answers itself, whatever the game does with them: F11, and F3 while
    // the game is played (not watched).
    void HandleWindowKey(SDL_Keycode key, bool playing);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawer> drawer;
    SdlInputTranslator translator;
    SdlGamepads gamepads;
    bool gamepadsStarted = false;
    bool vsync = false;
    bool software = false;
    bool holdPresents = false;
    bool presentHeld = false;  // a frame drawn and not presented yet
    const SpriteLibrary* packFrom = nullptr;  // the held frame's sprites, packed after it shows
    bool videoStarted = false;
    WindowState windowed;       // the window's size and place as a window (fullscreen goes back to it)
    bool changePending = false; // moved or resized since the last write
    uint64_t changedAt = 0;     // SDL_GetTicks64 of the last move or resize
    int settlePolls = 0;        // > 0: the window was just placed at `windowed`, polls left to settle it
    std::string rendererReason;
};
