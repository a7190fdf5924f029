// Watching a replay in the window: the recorded run is played from a given step under the
// viewer's controls (pause, speed, single steps, leave), read from the window's own keys, with
// the controls' bar along the frame's bottom edge, clear of the HUD's numbers at the top. The
// replayed game's input comes from the replay alone; where the recorded run stood still (a
// popup open, the window minimised) the viewer runs through after the first second.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/replay/ReplayPlayback.h"

class Engine;
class ReplayBackend;
class ReplayFile;
class SdlBackend;
class SdlOverlayBar;

// How a watched replay ended.
enum class ReplayWindowEnd : uint8_t {
    Left,    // the viewer pressed Esc (after the end, or before it)
    Closed,  // the window was closed
    Quit,    // the replayed game quit, or the caller's stop flag was raised
};

// The viewer's keys: Space pause / play; 1, 2, 3, 4 ×1, ×2, ×4, ×8; + and - a speed up or
// down; period or Right one step while paused (held, it repeats); Esc leave. A key's
// repeat counts only for the step keys.
ReplayControl ReplayControlForKey(SDL_Keycode key, bool repeat);

// The hint line under the status line of the viewer's bar.
inline constexpr const char* REPLAY_KEY_HINT =
    "Space  pause / play      1 2 3 4  \u00D71 \u00D72 \u00D74 \u00D78      + \u2212  speed      .  \u2192  one step"
    "      Esc  leave";

// Lays the viewer's bar where the viewer draws it: along the bottom edge of the frame, under
// the board and the lane, so the wave, the saved count, the best and the health stay in view.
void PlaceReplayBar(SdlOverlayBar& bar);

// The recorded run stands still after the engine's last step: a popup's pause (not the wave
// banner's), the end of the run, or a minimised window (an empty screen).
bool RecordedRunStandsStill(const Engine& engine);

// Plays `replay` in `window`. `player` must wrap `window` as its drawing backend; it is made
// the engine's backend here. The steps up to `fromStep` run first at full speed without
// drawing; from there on the display frames run the steps the controls ask for (×1 is the
// recorded pace), drawn with the bar over them, until Esc, the window's close, the engine's
// quit or `stop`. After the last step the last frame stays on screen with "END" until one of
// those. Before each step s, `beforeStep(s)` sets what the replay sets between steps (the
// screen's size, the recorded commands). Commands kept after the last step are not carried
// out: the picture stays on the last step. The window is left drawing at its own size again
// without the bar. A stretch where the recorded run stands still shows its first second at the
// chosen speed, then runs through at up to ReplayPlayback::STILL_STEPS_PER_FRAME steps a
// display frame: every step still runs, so the watched run reaches the same state. With
// `displayFrames`, the display frames the viewer ran are counted there.
ReplayWindowEnd RunReplayWindow(Engine& engine, SdlBackend& window, ReplayBackend& player, const ReplayFile& replay,
                                const std::function<void(int64_t step)>& beforeStep, int64_t fromStep,
                                const std::atomic<bool>* stop = nullptr, int64_t* displayFrames = nullptr);
