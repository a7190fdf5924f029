/*
 * Builds a software renderer over a memory surface and lets the engine draw into it through an
 * SdlDrawer. Create assembles surface, renderer and drawer in that order, since each needs the one
 * before. Render then fills the surface, and SavePng and PixelAt read the result back.
 */
#include "platform/sdl/SdlOffscreenBackend.h"

#include <SDL_image.h>

#include <stdexcept>

#include "platform/Engine.h"

std::unique_ptr<SdlOffscreenBackend> SdlOffscreenBackend::Create(int width, int height,
                                                                 const std::filesystem::path& fontFolder,
                                                                 std::string& error) {
    // Held by the smart pointer from the start, so an early return runs the destructor, which
    // copes with members still null.
    std::unique_ptr<SdlOffscreenBackend> backend(new SdlOffscreenBackend());
    backend->width = width;
    backend->height = height;
    backend->target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!backend->target) {
        error = std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) +
                " drawing surface: " + SDL_GetError();
        return nullptr;
    }
    backend->renderer = SDL_CreateSoftwareRenderer(backend->target);
    if (!backend->renderer) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);
    try {
        backend->drawer = std::make_unique<SdlDrawer>(backend->renderer, true, fontFolder);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return backend;
}

SdlOffscreenBackend::~SdlOffscreenBackend() {
    // Teardown reverses Create: the drawer uses the renderer, and the renderer draws into the
    // surface.
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
}

void SdlOffscreenBackend::PollInput(Engine& engine) { engine.GetScreen() = {width, height}; }

void SdlOffscreenBackend::Render(Engine& engine) {
    if (!drawing) return;
    drawer->Draw(engine);
    SDL_RenderFlush(renderer);
}

bool SdlOffscreenBackend::SavePng(const std::filesystem::path& file, std::string& error) {
    return SaveRendererPng(renderer, file, error);
}

uint32_t SdlOffscreenBackend::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // SDL may queue draw commands; flushing makes the surface's pixels current before they are
    // read directly.
    SDL_RenderFlush(renderer);
    // The pitch counts bytes, so the row is found on a byte pointer before the cast to 32-bit
    // pixels.
    const auto* row = static_cast<const Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch;
    const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, target->format, &r, &g, &b);
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}
