// The window's replay viewer: a display-frame loop that reads the window's keys for the
// controls, asks ReplayPlayback how many steps to run, runs them through the replay's backend
// and draws the last one with the bar; paused, it draws again only when the bar changes. After
// every step it tells the playback whether the recorded run stands still.
#include "app/ReplayWindow.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>
#include <thread>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/replay/ReplayBackend.h"
#include "platform/replay/ReplayFile.h"
#include "platform/sdl/SdlBackend.h"

namespace {

// While the steps before `fromStep` run undrawn, the window is asked now and then whether the
// viewer has left or closed it.
constexpr int64_t STEPS_BETWEEN_POLLS = 600;

// Puts the window back as the game draws it, however the viewer ends.
struct WindowRestore {
    SdlBackend& window;
    ~WindowRestore() {
        window.Drawer().ShowOverlay(false);
        window.SetDrawingSize(0, 0);
    }
};

}  // namespace

void PlaceReplayBar(SdlOverlayBar& bar) { bar.SetAtBottom(true); }

bool RecordedRunStandsStill(const Engine& engine) {
    if (engine.GetScreen().IsEmpty()) return true;
    const GameManager* manager = GameManager::Instance;
    if (!manager) return false;
    return manager->GameState() == GameState::End ||
           (manager->GameState() == GameState::Pause && !manager->BetweenWaves());
}

ReplayControl ReplayControlForKey(SDL_Keycode key, bool repeat) {
    switch (key) {
        case SDLK_PERIOD:
        case SDLK_KP_PERIOD:
        case SDLK_RIGHT: return ReplayControl::Step;
        default: break;
    }
    if (repeat) return ReplayControl::None;
    switch (key) {
        case SDLK_SPACE: return ReplayControl::PlayPause;
        case SDLK_1:
        case SDLK_KP_1: return ReplayControl::Speed1;
        case SDLK_2:
        case SDLK_KP_2: return ReplayControl::Speed2;
        case SDLK_3:
        case SDLK_KP_3: return ReplayControl::Speed4;
        case SDLK_4:
        case SDLK_KP_4: return ReplayControl::Speed8;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // the plus key without shift on most layouts
        case SDLK_KP_PLUS: return ReplayControl::Faster;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return ReplayControl::Slower;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return ReplayControl::Leave;
        default: return ReplayControl::None;
    }
}

ReplayWindowEnd RunReplayWindow(Engine& engine, SdlBackend& window, ReplayBackend& player, const ReplayFile& replay,
                                const std::function<void(int64_t step)>& beforeStep, int64_t fromStep,
                                const std::atomic<bool>* stop, int64_t* displayFrames) {
    using Clock = std::chrono::steady_clock;
    const auto stopped = [&] { return (stop && stop->load()) || engine.QuitRequested(); };
    const auto nextStep = [&] { return static_cast<int64_t>(engine.GetTime().frameCount) + 1; };
    const double step = engine.FixedStep();
    const int64_t last = replay.LastStep();
    engine.SetBackend(&player);
    WindowRestore restore{window};

    // To the start of the part watched, undrawn.
    for (int64_t s = nextStep(); s <= std::min(fromStep, last); ++s) {
        if ((s % STEPS_BETWEEN_POLLS) == 0) {
            const SdlWindowPoll poll = window.PollWindowOnly();
            if (poll.closed) return ReplayWindowEnd::Closed;
            for (int i = 0; i < poll.keyCount; ++i)
                if (ReplayControlForKey(poll.keys[static_cast<std::size_t>(i)].code, false) == ReplayControl::Leave)
                    return ReplayWindowEnd::Left;
        }
        if (stopped()) return ReplayWindowEnd::Quit;
        beforeStep(s);
        if (stopped()) return ReplayWindowEnd::Quit;
        engine.Step(step, false);
    }

    ReplayPlayback playback(step, nextStep() - 1, last);
    playback.SetRunStill(RecordedRunStandsStill(engine));
    SdlOverlayBar& bar = window.Drawer().Overlay();
    PlaceReplayBar(bar);
    window.Drawer().ShowOverlay(true);
    std::array<char, SdlOverlayBar::MAX_TEXT + 1> status{};
    const auto fitDrawing = [&] {
        const Screen& screen = engine.GetScreen();
        window.SetDrawingSize(screen.width, screen.height);
    };
    bool redraw = true;  // the last step run was not drawn
    auto previous = Clock::now();
    for (;;) {
        if (displayFrames) ++*displayFrames;
        const auto frameStart = Clock::now();
        const double delta = std::chrono::duration<double>(frameStart - previous).count();
        previous = frameStart;

        const SdlWindowPoll poll = window.PollWindowOnly();
        if (poll.closed) return ReplayWindowEnd::Closed;
        redraw = redraw || poll.exposed;
        for (int i = 0; i < poll.keyCount; ++i) {
            const SdlWindowPoll::KeyPress& press = poll.keys[static_cast<std::size_t>(i)];
            const ReplayControl control = ReplayControlForKey(press.code, press.repeat);
            if (control == ReplayControl::Leave) return ReplayWindowEnd::Left;
            playback.Apply(control);
        }
        if (stopped()) return ReplayWindowEnd::Quit;
        if (playback.Finished()) playback.SetPaused(true);  // the last frame stays, with "END"

        // Running through a still stretch, the steps are run undrawn until it ends (or the
        // frame's share is run) and the frame where it got to is drawn after them.
        const bool through = playback.RunningThrough();
        const int steps = playback.StepsThisFrame(delta);
        // The bar shows where the frame drawn now is: the position after this frame's steps.
        const auto describe = [&] {
            const std::size_t length = playback.Describe(status.data(), status.size());
            const std::string_view text(status.data(), length);
            if (text == bar.Status()) return;
            bar.SetLines(text, REPLAY_KEY_HINT);
            redraw = true;
        };
        if (!through) describe();
        int ran = 0;
        while (ran < steps) {
            beforeStep(nextStep());
            if (stopped()) return ReplayWindowEnd::Quit;
            const bool drawn = !through && ran + 1 == steps;
            if (drawn) fitDrawing();
            engine.Step(step, drawn);
            if (stopped()) return ReplayWindowEnd::Quit;
            ++ran;
            const bool still = RecordedRunStandsStill(engine);
            playback.SetRunStill(still);
            if (through && !still) break;
        }
        if (ran < steps) playback.GiveBack(steps - ran);
        if (through) describe();
        if (steps > 0 && !through) {
            redraw = false;
        } else if (redraw || through) {
            fitDrawing();
            window.Render(engine);
            redraw = false;
        }

        // Presenting paces the loop when it waits for the display; otherwise sleep to 60 Hz.
        const double frameTime = std::chrono::duration<double>(Clock::now() - frameStart).count();
        if (!(steps > 0 && window.VSync() && frameTime >= 0.002))
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(step)));
    }
}
