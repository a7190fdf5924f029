#include "platform/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Log.h"

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlWindowDef& def, std::string& error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");  // accelerated renderers filter scaled sprites
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError();
        return nullptr;
    }
    backend->videoStarted = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    backend->window = SDL_CreateWindow("Slime Lane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                       def.height, flags);
    if (!backend->window) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError();
        return nullptr;
    }
    backend->renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!backend->renderer) backend->renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_SOFTWARE);
    if (!backend->renderer) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(backend->renderer, &info);
    backend->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    backend->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    IMG_Init(IMG_INIT_PNG);
    try {
        backend->drawer = std::make_unique<SdlDrawer>(backend->renderer, backend->software, def.fontFolder);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    Log::Info(std::string("window: renderer ") + info.name + (backend->vsync ? " with vsync" : " without vsync"));
    return backend;
}

SdlBackend::~SdlBackend() {
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlBackend::PollInput(Engine& engine) {
    int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer, &drawableW, &drawableH);
    engine.GetScreen() = {drawableW, drawableH};
    translator.SetSizes(windowW, windowH, drawableW, drawableH);
    if (!gamepadsStarted) {
        gamepadsStarted = true;
        gamepads.Start(engine, engine.AssetDirectory() / "input" / "gamecontrollerdb.txt");
    }
    gamepads.Announce(engine);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (gamepads.Handle(event, engine)) continue;
        translator.Handle(event, engine);
        if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
    }
    gamepads.EndPoll(engine);
}

void SdlBackend::Render(Engine& engine) {
    if (engine.GetScreen().IsEmpty()) return;  // minimised
    drawer->Draw(engine);
    SDL_RenderPresent(renderer);
}

SdlWindowPoll SdlBackend::PollWindowOnly() {
    SdlWindowPoll poll;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) poll.closed = true;
        if (event.type == SDL_WINDOWEVENT) {
            const auto what = event.window.event;
            if (what == SDL_WINDOWEVENT_CLOSE) poll.closed = true;
            if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_RESTORED ||
                what == SDL_WINDOWEVENT_SIZE_CHANGED)
                poll.exposed = true;
        }
        if (event.type != SDL_KEYDOWN) continue;
        if (!event.key.repeat && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        if (poll.keyCount < SdlWindowPoll::MAX_KEYS)
            poll.keys[static_cast<std::size_t>(poll.keyCount++)] = {event.key.keysym.sym, event.key.repeat != 0};
    }
    return poll;
}

void SdlBackend::SetDrawingSize(int width, int height) {
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    if (width <= 0 || height <= 0) width = height = 0;
    if (logicalW != width || logicalH != height) SDL_RenderSetLogicalSize(renderer, width, height);
}

void SdlBackend::DrawableSize(int& width, int& height) const { SDL_GetRendererOutputSize(renderer, &width, &height); }
