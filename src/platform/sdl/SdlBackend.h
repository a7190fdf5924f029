// The window backend: a resizable SDL2 window ("Slime Lane", high-density aware) with the
// SDL2 renderer: accelerated with vsync when there is one and it rasterises on a GPU, else
// SDL's software renderer blitting into the window's framebuffer (RendererChoice; the player
// may choose). At the input step it sets the screen to the drawable size and turns SDL events
// into engine input (F11 also toggles desktop fullscreen, F3 the frame-time overlay); at the
// drawing step it draws the frame and presents it.
// A viewer that feeds the engine another input (a replay) reads the window with PollWindowOnly.
#pragma once

#include <SDL.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/render/RendererChoice.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlInputTranslator.h"

struct SdlWindowDef {
    int width = 1600;
    int height = 740;
    bool fullscreen = false;
    std::filesystem::path fontFolder;  // assets/fonts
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
    // Why the window draws with the renderer it has (logged at start).
    const std::string& RendererReason() const { return rendererReason; }
    void ToggleFullscreen();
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
    // The keys the window answers itself, whatever the game does with them: F11, and F3 while
    // the game is played (not watched).
    void HandleWindowKey(SDL_Keycode key, bool playing);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawer> drawer;
    SdlInputTranslator translator;
    bool vsync = false;
    bool software = false;
    bool videoStarted = false;
    std::string rendererReason;
};
