// Turns the real time that passes between display frames into whole fixed simulation steps,
// carrying the remainder to the next display frame, and runs them on an engine.
#pragma once

#include <cstdint>

class Engine;

class FixedStepClock {
public:
    // Catch-up steps one display frame may run; real time past them is dropped.
    static constexpr int MAX_STEPS_PER_FRAME = 5;

    explicit FixedStepClock(double step, int maxSteps = MAX_STEPS_PER_FRAME);

    // Adds `realDelta` real seconds (a negative one counts as 0) and returns how many fixed
    // steps are due now, from 0 to the maximum. When more were due, the time they stand for
    // is dropped: the next display frame starts from nothing pending.
    int Advance(double realDelta);
    // Advances by `realDelta` and runs the due steps on `engine`, drawing in the last one only;
    // stops early when the engine quits. Returns the steps run.
    int Run(Engine& engine, double realDelta);

    double Step() const { return step; }
    // Real seconds carried to the next display frame, less than one step.
    double Pending() const { return pending; }
    // Real seconds still to pass before the next step is due.
    double UntilNextStep() const { return step - pending; }
    // Real seconds from the last Advance until the next display frame is due when frames are
    // `framePeriod` apart: the whole number of steps nearest the period (at least one), counted
    // to a step's boundary. A loop that sleeps this long keeps to the steps' own clock, so a
    // late wake-up is made up by the next frame instead of adding to every interval, and each
    // frame runs the same number of steps. A period under half a step gives the period itself.
    double UntilFrameDue(double framePeriod) const;
    // Real seconds dropped so far because a display frame came too late.
    double Dropped() const { return dropped; }

private:
    double step;
    int maxSteps;
    double pending = 0;
    double dropped = 0;
};
