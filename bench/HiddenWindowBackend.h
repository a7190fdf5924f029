// An accelerated SDL renderer (OpenGL) drawing into a hidden window, for benchmarks of the
// drawing path a player with a GPU gets: no sized copies, labels modulated when drawn. Needs a
// display (under Xvfb: xvfb-run -a); Create says why when there is none.
#pragma once

#include <SDL.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Backend.h"
#include "platform/sdl/SdlDrawer.h"

class HiddenWindowBackend final : public Backend {
public:
    // nullptr with `error` set when there is no display, no OpenGL renderer, or no font.
    static std::unique_ptr<HiddenWindowBackend> Create(int width, int height, const std::filesystem::path& fontFolder,
                                                       std::string& error);
    ~HiddenWindowBackend() override;
    HiddenWindowBackend(const HiddenWindowBackend&) = delete;
    HiddenWindowBackend& operator=(const HiddenWindowBackend&) = delete;

    void PollInput(Engine& engine) override;
    void Render(Engine& engine) override;
    const char* Name() const override { return "sdl-hidden-window"; }

    SdlDrawer& Drawer() { return *drawer; }

private:
    HiddenWindowBackend() = default;

    // Sets a hint for this backend's renderer, keeping the value it had to give back when the
    // backend goes: the hints are SDL's globals, and the software renderers of the benchmarks run
    // after this one in the same process must not inherit them (batching and linear scaling
    // change what SDL's software renderer allocates and how it scales).
    void SetHint(std::size_t index, const char* name, const char* value);

    static constexpr std::size_t HINTS = 3;
    std::array<const char*, HINTS> hintNames{};
    std::array<std::optional<std::string>, HINTS> hintsBefore{};
    int width = 0, height = 0;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawer> drawer;
};
