// The offscreen backend: SDL's software renderer drawing into a surface of a fixed size, with
// no window and no display (screenshots, tests, benchmarks). It sets the screen to that size
// at every input step and draws at the drawing step while `drawing` is on.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/sdl/SdlDrawer.h"

class SdlOffscreenBackend final : public Backend {
public:
    // nullptr with `error` set when the surface, the renderer or the fonts cannot be had.
    static std::unique_ptr<SdlOffscreenBackend> Create(int width, int height, const std::filesystem::path& fontFolder,
                                                       std::string& error);
    ~SdlOffscreenBackend() override;
    SdlOffscreenBackend(const SdlOffscreenBackend&) = delete;
    SdlOffscreenBackend& operator=(const SdlOffscreenBackend&) = delete;

    void PollInput(Engine& engine) override;
    void Render(Engine& engine) override;
    const char* Name() const override { return "sdl-offscreen"; }

    // Writes what was drawn last to a PNG file.
    bool SavePng(const std::filesystem::path& file, std::string& error);
    // The colour of one pixel of the target (x from the left, y from the TOP), as 0xRRGGBB.
    uint32_t PixelAt(int x, int y) const;

    bool drawing = true;
    SdlDrawer& Drawer() { return *drawer; }
    SDL_Renderer* Renderer() const { return renderer; }
    int Width() const { return width; }
    int Height() const { return height; }

private:
    SdlOffscreenBackend() = default;

    int width = 0, height = 0;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawer> drawer;
};
