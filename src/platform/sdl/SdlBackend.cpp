#include "platform/sdl/SdlBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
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
    WindowState state = def.state;
    if (def.fitToDisplays) {
        std::vector<std::string> notes;
        state = WindowPlacement::Fit(def.state, Displays(), def.keepSize, notes);
        for (const std::string& note : notes) Log::Warning(note);
    }
    StartupTimes& startup = StartupTimes::Process();
    startup.Mark("video");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = state.hasPosition ? state.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int y = state.hasPosition ? state.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int width = state.width, height = state.height;
    if (state.fullscreen) {
        // A window that starts fullscreen is made as large as its display: a desktop with no
        // window manager leaves a window the size it was made.
        const SDL_Rect place{state.x, state.y, state.width, state.height};
        const int display = state.hasPosition ? std::max(0, SDL_GetRectDisplayIndex(&place)) : 0;
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
            x = bounds.x;
            y = bounds.y;
            width = bounds.w;
            height = bounds.h;
        }
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    backend->window = SDL_CreateWindow("Slime Lane", x, y, width, height, flags);
    if (!backend->window) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError();
        return nullptr;
    }
    backend->windowed = state;
    backend->windowed.fullscreen = false;
    if (!state.fullscreen) {
        // Where the window system put it: the place to come back to after fullscreen.
        SDL_GetWindowPosition(backend->window, &backend->windowed.x, &backend->windowed.y);
        backend->windowed.hasPosition = true;
        backend->settlePolls = SETTLE_POLLS;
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
    backend->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // SDL's software renderer reports vsync, but its presents never wait for the display.
    backend->vsync = !backend->software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    backend->rendererReason = choice.reason;
    startup.Mark("renderer");
    IMG_Init(IMG_INIT_PNG);
    // The title bar and the task switcher show the game's icon; without one the window is
    // still a window, so a missing file is only a warning.
    if (!def.iconFile.empty()) {
        if (SDL_Surface* icon = IMG_Load(def.iconFile.string().c_str())) {
            SDL_SetWindowIcon(backend->window, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Warning("the window has no icon: " + def.iconFile.string() + ": " + IMG_GetError());
        }
    }
    try {
        backend->drawer = std::make_unique<SdlDrawer>(backend->renderer, backend->software, def.fontFolder);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    Log::Info(std::string("window: renderer ") + info.name + (backend->vsync ? " with vsync" : " without vsync") + ", " +
              backend->rendererReason);
    Log::Info("window: " + backend->Describe());
    return backend;
}

SdlBackend::~SdlBackend() {
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::vector<WindowRect> SdlBackend::Displays() {
    std::vector<WindowRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 && SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        displays.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return displays;
}

bool SdlBackend::Fullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlBackend::ToggleFullscreen() { SetFullscreen(!Fullscreen()); }

void SdlBackend::SetFullscreen(bool on) {
    if (on == Fullscreen()) return;
    if (on) {
        // The window first covers its display by itself: a desktop with no window manager
        // ignores the fullscreen request, and the game would lay itself out for a display's
        // size in a window that kept its own. A window manager then makes it fullscreen.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::Warning(std::string("the window cannot go fullscreen: ") + SDL_GetError());
    } else {
        SDL_SetWindowFullscreen(window, 0);
        // Back to the size and place it had as a window, whether or not a window manager
        // remembers them.
        SDL_SetWindowSize(window, windowed.width, windowed.height);
        if (windowed.hasPosition) {
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
            settlePolls = SETTLE_POLLS;
        } else {
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    changePending = true;
    changedAt = SDL_GetTicks64();
    Log::Info("window: " + Describe());
}

std::string SdlBackend::Describe() const {
    const auto size = [](int w, int h) { return std::to_string(w) + "x" + std::to_string(h); };
    // Appended to a string made first: GCC 12 warns (-Wrestrict, wrongly) of "(" + a temporary.
    const auto place = [](int x, int y) {
        std::string text = "(";
        return text.append(std::to_string(x)).append(", ").append(std::to_string(y)).append(")");
    };
    int x = 0, y = 0, width = 0, height = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    if (!renderer || SDL_GetRendererOutputSize(renderer, &drawableW, &drawableH) != 0) {
        drawableW = width;
        drawableH = height;
    }
    std::string text = size(width, height) + " at " + place(x, y);
    if (Fullscreen())
        text = "fullscreen " + text + " (as a window " + size(windowed.width, windowed.height) +
               (windowed.hasPosition ? " at " + place(windowed.x, windowed.y) : std::string()) + ")";
    return text + ", drawing " + size(drawableW, drawableH) + " pixels";
}

WindowState SdlBackend::State() const {
    WindowState state = windowed;
    state.fullscreen = Fullscreen();
    return state;
}

void SdlBackend::SaveState(Engine& engine) {
    // A re-simulated run's window is not the player's: what it did was kept when it was played.
    if (engine.Replaying()) return;
    // The engine's preferences are compared, not the last write: a restored run brings back
    // the preferences it began with.
    const WindowState state = State();
    changePending = false;
    Preferences& preferences = engine.GetPreferences();
    if (WindowPlacement::Holds(preferences.Values(), state)) return;
    WindowPlacement::Store(preferences, state);
    preferences.Flush();
}

void SdlBackend::RefreshSizes(Engine* engine) {
    int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowSize(window, &windowW, &windowH);
    if (SDL_GetRendererOutputSize(renderer, &drawableW, &drawableH) != 0) {
        drawableW = windowW;
        drawableH = windowH;
    }
    if (engine) engine->GetScreen() = {drawableW, drawableH};
    translator.SetSizes(windowW, windowH, drawableW, drawableH);
}

void SdlBackend::SettlePlacement() {
    if (Fullscreen()) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    if (x == windowed.x && y == windowed.y) {
        settlePolls = 0;
        return;
    }
    // Known borders let SDL place the inside of the window, not its frame. Zero borders are
    // what a frame has while it comes back from fullscreen, so they are waited out too.
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool framed = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
                        (top | left | bottom | right) != 0;
    if (!framed && --settlePolls > 0) return;
    SDL_SetWindowPosition(window, windowed.x, windowed.y);
    settlePolls = 0;
}

void SdlBackend::NoteWindowChange() {
    const Uint32 flags = SDL_GetWindowFlags(window);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) == 0) {
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &width, &height);
        // While the window is being settled, the place it reports is the window manager's
        // first guess, not the player's.
        if (settlePolls > 0) {
            x = windowed.x;
            y = windowed.y;
        }
        if (width > 0 && height > 0) windowed = {width, height, true, x, y, false};
    }
    changePending = true;
    changedAt = SDL_GetTicks64();
}

void SdlBackend::HandleWindowEvent(const SDL_Event& event, Engine* engine) {
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            RefreshSizes(engine);
            NoteWindowChange();
            break;
        case SDL_WINDOWEVENT_MOVED: NoteWindowChange(); break;
        default: break;
    }
}

void SdlBackend::HandleWindowKey(SDL_Keycode key, bool playing) {
    if (key == SDLK_F11) ToggleFullscreen();
    // The frame times are measured by the play loop; a viewer's loop has none to show.
    if (key == SDLK_F3 && playing) drawer->ShowFrameTimes(!drawer->FrameTimesShown());
}

void SdlBackend::PollInput(Engine& engine) {
    RefreshSizes(&engine);
    if (!gamepadsStarted) {
        gamepadsStarted = true;
        gamepads.Start(engine, engine.AssetDirectory() / "input" / "gamecontrollerdb.txt");
    }
    gamepads.Announce(engine);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleWindowEvent(event, &engine);
        if (gamepads.Handle(event, engine)) continue;
        translator.Handle(event, engine);
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            HandleWindowKey(event.key.keysym.sym, true);
            // A click in the same poll lands on the layout of the size the window now has.
            if (event.key.keysym.sym == SDLK_F11) RefreshSizes(&engine);
        }
    }
    if (settlePolls > 0) SettlePlacement();
    if (changePending && SDL_GetTicks64() - changedAt >= SAVE_DELAY_MS) SaveState(engine);
    gamepads.EndPoll(engine);
}

void SdlBackend::Render(Engine& engine) {
    if (engine.GetScreen().IsEmpty()) return;  // minimised
    drawer->Draw(engine);
    if (holdPresents) {
        SDL_RenderFlush(renderer);  // drawn now, so presenting later only shows it
        presentHeld = true;
        packFrom = &engine.Sprites();
        return;
    }
    SDL_RenderPresent(renderer);
    // Sprites decoded by the workers but not drawn yet are packed a few at a time, after the
    // frame is on the screen, so none is left to pack when play needs it.
    drawer->Sprites().PackDecoded(engine.Sprites(), PACK_BUDGET_SECONDS);
}

void SdlBackend::HoldPresents(bool on) {
    if (!on) PresentHeld();
    holdPresents = on;
}

bool SdlBackend::PresentHeld() {
    if (!presentHeld) return false;
    presentHeld = false;
    SDL_RenderPresent(renderer);
    if (packFrom) drawer->Sprites().PackDecoded(*packFrom, PACK_BUDGET_SECONDS);
    packFrom = nullptr;
    return true;
}

SdlWindowPoll SdlBackend::PollWindowOnly() {
    SdlWindowPoll poll;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleWindowEvent(event, nullptr);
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
    if (settlePolls > 0) SettlePlacement();
    return poll;
}

void SdlBackend::SetDrawingSize(int width, int height) {
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    if (width <= 0 || height <= 0) width = height = 0;
    if (logicalW != width || logicalH != height) SDL_RenderSetLogicalSize(renderer, width, height);
}

void SdlBackend::DrawableSize(int& width, int& height) const { SDL_GetRendererOutputSize(renderer, &width, &height); }
