// The window backend: a resizable SDL2 window ("Slime Lane", high-density aware) with the
// SDL2 renderer (accelerated with vsync when there is one, software otherwise). At the input
// step it sets the screen to the drawable size and turns SDL events into engine input (F11
// also toggles desktop fullscreen); at the drawing step it draws the frame and presents it.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlInputTranslator.h"

struct SdlWindowDef {
    int width = 1600;
    int height = 740;
    bool fullscreen = false;
    std::filesystem::path fontFolder;  // assets/fonts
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
    void ToggleFullscreen();
    SdlDrawer& Drawer() { return *drawer; }

private:
    SdlBackend() = default;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawer> drawer;
    SdlInputTranslator translator;
    bool vsync = false;
    bool software = false;
    bool videoStarted = false;
};
