#include "platform/FixedStepClock.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

FixedStepClock::FixedStepClock(double step, int maxSteps)
    : step(step > 0 ? step : 1.0 / 60.0), maxSteps(std::max(1, maxSteps)) {}

int FixedStepClock::Advance(double realDelta) {
    if (realDelta > 0) pending += realDelta;
    // Display frames at exactly the step's rate must not miss a step because a sum of
    // rounded deltas fell a hair short of it.
    const double slack = step * 1e-6;
    int steps = 0;
    while (pending >= step - slack && steps < maxSteps) {
        pending = std::max(0.0, pending - step);
        ++steps;
    }
    if (pending >= step - slack) {
        // Too late to catch up: the game slows down for this frame rather than run more steps
        // than the machine can draw, which would only make the next frame later still.
        dropped += pending;
        pending = 0;
    }
    return steps;
}

double FixedStepClock::UntilFrameDue(double framePeriod) const {
    if (!(framePeriod >= step * 0.5)) return std::max(0.0, framePeriod);
    const double steps = std::max(1.0, std::round(framePeriod / step));
    return UntilNextStep() + (steps - 1) * step;
}

int FixedStepClock::Run(Engine& engine, double realDelta) {
    const int steps = Advance(realDelta);
    for (int i = 0; i < steps; ++i) {
        if (engine.QuitRequested()) return i;
        engine.Step(step, i + 1 == steps);
    }
    return steps;
}
