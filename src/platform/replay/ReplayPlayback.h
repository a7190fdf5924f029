// The controls of a replay watched in the window: paused or playing, the speed (×1, ×2, ×4,
// ×8), a single step while paused, and how many fixed steps each display frame runs, up to
// the replay's last step. A stretch in which the recorded run stood still (a popup open, the
// window minimised) plays its first second at the chosen speed and is then run through, many
// steps a frame. Pure logic: the window's loop asks it and runs what it says.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/FixedStepClock.h"

// What a viewer's key asks of the playback (the window maps its keys to these).
enum class ReplayControl : uint8_t { None, PlayPause, Speed1, Speed2, Speed4, Speed8, Faster, Slower, Step, Leave };

class ReplayPlayback {
public:
    static constexpr std::array<int, 4> SPEEDS{1, 2, 4, 8};
    // Of a stretch where the recorded run stands still, the steps shown at the chosen speed
    // (the popup opening, the game over) before the rest is run through.
    static constexpr int64_t STILL_SHOWN_STEPS = 60;
    // The steps one display frame runs while running through such a stretch: ten recorded
    // seconds, so a minute's pause passes in six frames and the keys still answer.
    static constexpr int STILL_STEPS_PER_FRAME = 600;

    // Plays from after step `position` (the last step already run) to `lastStep`, playing at ×1.
    ReplayPlayback(double fixedStep, int64_t position, int64_t lastStep);

    // Carries out a control; Leave only sets LeaveRequested().
    void Apply(ReplayControl control);
    void TogglePause();
    void SetPaused(bool value);
    // Sets the speed to the one of SPEEDS nearest at or below `multiplier` (×1 at least).
    void SetSpeed(int multiplier);
    void Faster();
    void Slower();
    // While paused, the next display frame runs exactly one step; ignored while playing.
    void RequestStep();

    // The fixed steps to run in this display frame, which took `realSeconds` of real time:
    // playing at ×N, N times what ×1 would run (at most N × the window's catch-up limit, so a
    // stall cannot snowball); paused, 0, or 1 after a step request; never past the last step.
    // The caller runs them all: the position moves on by the count returned.
    // Running through a still stretch, up to STILL_STEPS_PER_FRAME: the caller tells after each
    // step whether the run still stands still, and gives back the steps it did not run once it
    // does not.
    int StepsThisFrame(double realSeconds);

    // Whether the recorded run stands still after the last step run (the window's loop asks
    // the game after every step).
    void SetRunStill(bool still);
    // Steps of the last StepsThisFrame that were not run (a still stretch ended within them).
    void GiveBack(int steps);
    // The stretch now is run through rather than played.
    bool RunningThrough() const { return !paused && !Finished() && stillSteps >= STILL_SHOWN_STEPS; }

    bool Paused() const { return paused; }
    int Speed() const { return SPEEDS[speedIndex]; }
    bool Finished() const { return position >= lastStep; }
    bool LeaveRequested() const { return leave; }
    // The last step run (the engine's frame count when the caller ran every step it was told).
    int64_t Position() const { return position; }
    int64_t LastStep() const { return lastStep; }
    int64_t FirstStep() const { return firstStep; }
    // Real seconds at ×1 from the first step watched to the position, and to the last step.
    double Elapsed() const { return static_cast<double>(position - firstStep) * fixedStep; }
    double Length() const { return static_cast<double>(lastStep - firstStep) * fixedStep; }

    // The viewer's status line, e.g. "REPLAY  ×4  ▶  01:23 / 05:00  step 4980" ("❚❚  PAUSED"
    // paused, "▶▶  PAUSE IN THE RUN" while running through a still stretch, "■  END" once the
    // last step has run), written into `out` and always ended,
    // cut to `size`; returns its length. Allocates nothing.
    std::size_t Describe(char* out, std::size_t size) const;

private:
    void ResetClock();

    double fixedStep;
    int64_t firstStep;
    int64_t position;
    int64_t lastStep;
    FixedStepClock clock;
    std::size_t speedIndex = 0;
    bool paused = false;
    bool stepRequested = false;
    int64_t stillSteps = 0;  // steps the recorded run has stood still, up to the position
    bool leave = false;
};
