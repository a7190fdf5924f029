/*
 * Builds SDL video, a hidden window, an OpenGL renderer and a drawer, each step relying on the one
 * before. Every failed step fills `error` and returns nullptr, which destroys the half-built
 * backend, so the destructor checks what exists. Each frame then pumps events, draws through the
 * drawer and presents.
 */
#include "HiddenWindowBackend.h"

#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

#include "platform/Engine.h"

std::unique_ptr<HiddenWindowBackend> HiddenWindowBackend::Create(int width, int height,
                                                                 const std::filesystem::path& fontFolder,
                                                                 std::string& error) {
    std::unique_ptr<HiddenWindowBackend> backend(new HiddenWindowBackend());
    backend->width = width;
    backend->height = height;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for an OpenGL window (run under xvfb-run -a): ") + SDL_GetError();
        return nullptr;
    }
    backend->videoStarted = true;
    // The hints come before SDL_CreateRenderer, which reads the driver hint when it chooses.
    backend->SetHint(0, SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming the driver turns SDL's batching of draws off; the game's window keeps it on.
    backend->SetHint(1, SDL_HINT_RENDER_BATCHING, "1");
    backend->SetHint(2, SDL_HINT_RENDER_SCALE_QUALITY, "1");  // as the game's window
    backend->window = SDL_CreateWindow("slimelane bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!backend->window) {
        error = std::string("cannot open a hidden OpenGL window: ") + SDL_GetError();
        return nullptr;
    }
    backend->renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info{};
    // The driver hint is only a preference: SDL may fall back to another driver, so the name is
    // checked.
    if (!backend->renderer || SDL_GetRendererInfo(backend->renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) {
        error = std::string("no OpenGL renderer: ") + (backend->renderer ? info.name : SDL_GetError());
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);
    try {
        backend->drawer = std::make_unique<SdlDrawer>(backend->renderer, false, fontFolder);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return backend;
}

void HiddenWindowBackend::SetHint(std::size_t index, const char* name, const char* value) {
    hintNames[index] = name;
    // Copied, since setting the hint can free SDL's string; a hint with no value stays nullopt and
    // is reset later.
    if (const char* before = SDL_GetHint(name)) hintsBefore[index] = before;
    SDL_SetHint(name, value);
}

HiddenWindowBackend::~HiddenWindowBackend() {
    // Reset by hand: as a member it would otherwise outlive the renderer it draws with.
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    for (std::size_t i = 0; i < HINTS; ++i) {
        // An empty slot means creation failed before that hint was set.
        if (!hintNames[i]) continue;
        if (hintsBefore[i])
            SDL_SetHint(hintNames[i], hintsBefore[i]->c_str());
        else
            SDL_ResetHint(hintNames[i]);
    }
}

void HiddenWindowBackend::PollInput(Engine& engine) {
    SDL_PumpEvents();
    // The size given to Create, not one asked of the window.
    engine.GetScreen() = {width, height};
}

void HiddenWindowBackend::Render(Engine& engine) {
    drawer->Draw(engine);
    // With batching on, draws still queued are submitted here.
    SDL_RenderPresent(renderer);
}
