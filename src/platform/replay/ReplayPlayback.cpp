// The viewer's controls and the steps each display frame runs: real time is scaled by the
// speed and turned into fixed steps by a fixed-step clock whose catch-up limit grows with it.
#include "platform/replay/ReplayPlayback.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

// "mm:ss", or "h:mm:ss" from an hour on, of whole seconds.
void FormatClock(double seconds, char* out, std::size_t size) {
    // The small addition keeps a product of steps and step length that lands just under a whole
    // second from being cut to the second before; negative times show as zero.
    const auto whole = static_cast<long long>(seconds < 0 ? 0 : seconds + 1e-9);
    if (whole >= 3600)
        std::snprintf(out, size, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(out, size, "%02lld:%02lld", whole / 60, whole % 60);
}

}  // namespace

// The clock is built from the member, not the parameter, so it gets the 1/60 fallback when the
// parameter is not positive; this relies on fixedStep being declared before clock.
ReplayPlayback::ReplayPlayback(double fixedStep, int64_t position, int64_t lastStep)
    : fixedStep(fixedStep > 0 ? fixedStep : 1.0 / 60.0),
      firstStep(position),
      position(position),
      lastStep(std::max(position, lastStep)),
      clock(this->fixedStep) {}

void ReplayPlayback::Apply(ReplayControl control) {
    switch (control) {
        case ReplayControl::None: break;
        case ReplayControl::PlayPause: TogglePause(); break;
        case ReplayControl::Speed1: SetSpeed(1); break;
        case ReplayControl::Speed2: SetSpeed(2); break;
        case ReplayControl::Speed4: SetSpeed(4); break;
        case ReplayControl::Speed8: SetSpeed(8); break;
        case ReplayControl::Faster: Faster(); break;
        case ReplayControl::Slower: Slower(); break;
        case ReplayControl::Step: RequestStep(); break;
        case ReplayControl::Leave: leave = true; break;
    }
}

void ReplayPlayback::TogglePause() { SetPaused(!paused); }

void ReplayPlayback::SetPaused(bool value) {
    if (value == paused) return;
    paused = value;
    stepRequested = false;
    // Time spent paused is not owed afterwards: playing starts again from nothing pending.
    ResetClock();
}

void ReplayPlayback::SetSpeed(int multiplier) {
    std::size_t index = 0;
    // SPEEDS rises, so the last match wins: 5 gives index 2 (×4), while 0 matches nothing and
    // stays at ×1.
    for (std::size_t i = 0; i < SPEEDS.size(); ++i)
        if (SPEEDS[i] <= multiplier) index = i;
    if (index == speedIndex) return;
    // Set before the reset, because ResetClock reads Speed() for the new catch-up limit.
    speedIndex = index;
    ResetClock();
}

void ReplayPlayback::Faster() { SetSpeed(SPEEDS[std::min(speedIndex + 1, SPEEDS.size() - 1)]); }

void ReplayPlayback::Slower() { SetSpeed(SPEEDS[speedIndex > 0 ? speedIndex - 1 : 0]); }

void ReplayPlayback::RequestStep() {
    if (paused) stepRequested = true;
}

// The position moves on before the caller has run anything. If 600 steps are handed out and the
// stretch ends after 250, GiveBack(350) puts it right.
int ReplayPlayback::StepsThisFrame(double realSeconds) {
    const int64_t left = lastStep - position;
    int steps = 0;
    if (paused) {
        steps = stepRequested ? 1 : 0;
        // A request lasts for one frame, even when no step is left to run.
        stepRequested = false;
    } else if (RunningThrough()) {
        steps = STILL_STEPS_PER_FRAME;
    } else {
        steps = clock.Advance(realSeconds * Speed());
    }
    // Compared as 64-bit, since the steps left may not fit an int; the smaller value always does.
    steps = static_cast<int>(std::min<int64_t>(steps, left));
    position += steps;
    return steps;
}

void ReplayPlayback::SetRunStill(bool still) {
    if (still) {
        // The 60th still step in a row makes RunningThrough() true, so the next unpaused frame
        // stops using the clock.
        ++stillSteps;
        return;
    }
    // Playing on after a stretch run through owes nothing for the frames it took.
    if (stillSteps >= STILL_SHOWN_STEPS) ResetClock();
    stillSteps = 0;
}

void ReplayPlayback::GiveBack(int steps) {
    if (steps > 0) position = std::max(firstStep, position - steps);
}

void ReplayPlayback::ResetClock() {
    clock = FixedStepClock(fixedStep, FixedStepClock::MAX_STEPS_PER_FRAME * Speed());
}

std::size_t ReplayPlayback::Describe(char* out, std::size_t size) const {
    if (size == 0) return 0;
    char elapsed[64], length[64];
    FormatClock(Elapsed(), elapsed, sizeof elapsed);
    FormatClock(Length(), length, sizeof length);
    // The order matters: a replay paused on its last step reads END, not PAUSED.
    const char* state = Finished()         ? "\u25A0  END"
                        : paused           ? "\u275A\u275A  PAUSED"
                        : RunningThrough() ? "\u25B6\u25B6  PAUSE IN THE RUN"
                                           : "\u25B6";
    const int written = std::snprintf(out, size, "REPLAY  \u00D7%d  %s  %s / %s  step %" PRId64, Speed(), state, elapsed,
                                      length, position);
    // snprintf returns the length the whole text would have had, so a cut line reports size - 1,
    // the characters really in the buffer.
    return written < 0 ? 0 : std::min(static_cast<std::size_t>(written), size - 1);
}
