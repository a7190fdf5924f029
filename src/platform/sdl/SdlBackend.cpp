#include "platform/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/StartupTimes.h"

namespace {

constexpr double PACK_BUDGET_SECONDS = 0.002;

// The GL_RENDERER string of the current OpenGL context (the one the renderer just made),
// read through SDL's loader so the backend links no OpenGL library.
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlWindowDef& def, std::string& error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");  // accelerated renderers filter scaled sprites
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError();
        return nullptr;
    }
    backend->videoStarted = true;
    StartupTimes& startup = StartupTimes::Process();
    startup.Mark("video");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    backend->window = SDL_CreateWindow("Slime Lane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                       def.height, flags);
    if (!backend->window) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError();
        return nullptr;
    }
    startup.Mark("window");
    // The accelerated renderer first (unless software was chosen), to learn what it is.
    SDL_Renderer*& renderer = backend->renderer;
    SDL_RendererInfo info{};
    std::string glRenderer;
    const bool gpuDevice = RendererChoice::GpuDevicePresent();
    if (RendererChoice::WorthProbing(def.renderer, gpuDevice)) {
        renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer) SDL_GetRendererInfo(renderer, &info);
        if (renderer && std::strncmp(info.name, "opengl", 6) == 0) glRenderer = GlRendererName();
    }
    const RendererFacts facts{gpuDevice, renderer != nullptr, renderer ? info.name : "",
                              (info.flags & SDL_RENDERER_SOFTWARE) != 0, glRenderer};
    startup.Mark("accelerated renderer");
    const RendererChoice choice = RendererChoice::Decide(def.renderer, def.rendererChosenBy, facts);
    if (choice.software && renderer && !facts.software) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        startup.Mark("accelerated renderer let go");
    }
    if (!renderer) {
        // Blit into the window's own framebuffer (XShm on X11): SDL would otherwise upload the
        // frame through an OpenGL texture, the very driver being passed over.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    info = {};
    SDL_GetRendererInfo(renderer, &info);
    backend->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    backend->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    backend->rendererReason = choice.reason;
    startup.Mark("renderer");
    IMG_Init(IMG_INIT_PNG);
    try {
        backend->drawer = std::make_unique<SdlDrawer>(backend->renderer, backend->software, def.fontFolder);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    Log::Info(std::string("window: renderer ") + info.name + (backend->vsync ? " with vsync" : " without vsync") + ", " +
              backend->rendererReason);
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

void SdlBackend::HandleWindowKey(SDL_Keycode key, bool playing) {
    if (key == SDLK_F11) ToggleFullscreen();
    // The frame times are measured by the play loop; a viewer's loop has none to show.
    if (key == SDLK_F3 && playing) drawer->ShowFrameTimes(!drawer->FrameTimesShown());
}

void SdlBackend::PollInput(Engine& engine) {
    int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer, &drawableW, &drawableH);
    engine.GetScreen() = {drawableW, drawableH};
    translator.SetSizes(windowW, windowH, drawableW, drawableH);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        translator.Handle(event, engine);
        if (event.type == SDL_KEYDOWN && !event.key.repeat) HandleWindowKey(event.key.keysym.sym, true);
    }
}

void SdlBackend::Render(Engine& engine) {
    if (engine.GetScreen().IsEmpty()) return;  // minimised
    drawer->Draw(engine);
    SDL_RenderPresent(renderer);
    // Sprites decoded by the workers but not drawn yet are packed a few at a time, after the
    // frame is on the screen, so none is left to pack when play needs it.
    drawer->Sprites().PackDecoded(engine.Sprites(), PACK_BUDGET_SECONDS);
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
        if (!event.key.repeat) HandleWindowKey(event.key.keysym.sym, false);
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
