// The window's fixed-step clock: how many fixed steps a display frame runs at common display
// rates and after a stall, and what a run of due steps does to the engine it drives.
#include "platform/FixedStepClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "support/TempDir.h"

namespace {

constexpr double STEP = 1.0 / 60.0;

TEST(FixedStepClockTest, DisplayFramesTurnIntoFixedSteps) {
    struct Case {
        const char* what;
        std::vector<double> deltas;  // real seconds between display frames
        int totalSteps;
        int fewestInAFrame;
        int mostInAFrame;
    };
    const auto repeat = [](double delta, int count) { return std::vector<double>(count, delta); };
    std::vector<double> stall = repeat(STEP, 10);
    stall.push_back(2.0);
    stall.insert(stall.end(), 10, STEP);
    std::vector<double> uneven;  // a 60 Hz display whose frames come early and late
    for (int i = 0; i < 60; ++i) uneven.push_back(i % 2 ? STEP * 1.25 : STEP * 0.75);
    const Case cases[] = {
        {"60 Hz: one step a frame", repeat(STEP, 120), 120, 1, 1},
        {"144 Hz: a step in some frames, never two", repeat(1.0 / 144, 144), 60, 0, 1},
        {"30 Hz: two steps a frame", repeat(1.0 / 30, 60), 120, 2, 2},
        {"20 Hz: three steps a frame", repeat(1.0 / 20, 20), 60, 3, 3},
        {"a 2 s stall runs 5 catch-up steps and drops the rest", stall, 25, 1, 5},
        {"frames early and late keep the average rate", uneven, 60, 0, 2},
        {"a clock going backwards runs nothing", {-1.0, 0.0, -STEP}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FixedStepClock clock(STEP);
        int total = 0, fewest = 1 << 30, most = 0;
        for (const double delta : c.deltas) {
            const int steps = clock.Advance(delta);
            total += steps;
            fewest = std::min(fewest, steps);
            most = std::max(most, steps);
            EXPECT_LT(clock.Pending(), STEP) << c.what;
        }
        EXPECT_EQ(total, c.totalSteps) << c.what;
        EXPECT_EQ(fewest, c.fewestInAFrame) << c.what;
        EXPECT_EQ(most, c.mostInAFrame) << c.what;
    }
}

TEST(FixedStepClockTest, AStallIsDroppedNotCaughtUpLater) {
    FixedStepClock clock(STEP);
    EXPECT_EQ(clock.Advance(2.0), FixedStepClock::MAX_STEPS_PER_FRAME);
    EXPECT_NEAR(clock.Dropped(), 2.0 - 5 * STEP, 1e-9);
    EXPECT_EQ(clock.Pending(), 0);
    // The frames after the stall run at the normal rate again.
    EXPECT_EQ(clock.Advance(STEP), 1);
    EXPECT_EQ(clock.Advance(STEP / 2), 0);
    EXPECT_NEAR(clock.UntilNextStep(), STEP / 2, 1e-12);
    EXPECT_EQ(clock.Advance(STEP / 2), 1);
}

// A window loop without vsync sleeps until its next frame is due, and every sleep wakes late
// (by the scheduler's whim: here 0.05 to 0.9 ms). Sleeping until the frame is due by the
// steps' clock keeps the display at the step rate with the same steps in every frame; a sleep
// of a whole period from each frame's start adds every late wake-up to the interval.
TEST(FixedStepClockTest, FramesPacedByTheStepsKeepTheRateWhateverTheWakeUps) {
    struct Case {
        const char* what;
        double period;  // the display frame rate asked for
        int stepsEachFrame;
    };
    const Case cases[] = {
        {"60 fps", 1.0 / 60, 1},
        {"30 fps", 1.0 / 30, 2},
        {"59 fps (a display a hair slow) rounds to one step", 1.0 / 59, 1},
    };
    for (const Case& c : cases) {
        FixedStepClock clock(STEP);
        clock.Advance(STEP);
        double now = 0, firstFrame = 0;
        const int frames = 600;
        for (int i = 0; i < frames; ++i) {
            const double lateBy = 0.00005 + 0.00085 * ((i * 7919) % 13) / 12.0;
            const double delta = clock.UntilFrameDue(c.period) + lateBy;
            now += delta;
            if (i == 0) firstFrame = now;
            EXPECT_EQ(clock.Advance(delta), c.stepsEachFrame) << c.what << ", frame " << i;
        }
        EXPECT_NEAR((now - firstFrame) / (frames - 1), c.stepsEachFrame * STEP, 0.001 / frames) << c.what;
        EXPECT_EQ(clock.Dropped(), 0) << c.what;
    }
    // A period under half a step is not rounded to steps (such a display runs frames with no
    // step, as a 144 Hz one does).
    FixedStepClock clock(STEP);
    EXPECT_DOUBLE_EQ(clock.UntilFrameDue(1.0 / 144), 1.0 / 144);
}

// Counts what the engine asks of the backend.
class CountingBackend final : public Backend {
public:
    void PollInput(Engine&) override { ++polls; }
    void Render(Engine& engine) override { drawnFrames.push_back(engine.GetTime().frameCount); }
    const char* Name() const override { return "counting"; }

    int polls = 0;
    std::vector<uint64_t> drawnFrames;
};

TEST(FixedStepClockTest, ADisplayFrameRunsItsStepsAndDrawsTheLast) {
    struct Case {
        const char* what;
        float timeScale;
        double delta;
        int steps;
    };
    const Case cases[] = {
        {"one step at normal speed", 1, STEP, 1},
        {"catch-up steps at normal speed", 1, 3 * STEP, 3},
        {"the x2 keeps the steps and their real length", 2, 3 * STEP, 3},
        {"the debug x10 likewise", 10, 2.0, 5},
        {"a stopped game still steps its real time", 0, 2 * STEP, 2},
        {"no step due: nothing runs, nothing is drawn", 1, STEP / 3, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Engine engine(EngineDef{0, dir.Path(), {}, STEP, false});
        CountingBackend backend;
        engine.SetBackend(&backend);
        engine.SetTimeScale(c.timeScale);
        FixedStepClock clock(engine.FixedStep());
        EXPECT_EQ(clock.Run(engine, c.delta), c.steps) << c.what;
        const Time& time = engine.GetTime();
        EXPECT_EQ(time.frameCount, static_cast<uint64_t>(c.steps)) << c.what;
        EXPECT_EQ(backend.polls, c.steps) << c.what;
        EXPECT_EQ(backend.drawnFrames, c.steps ? std::vector<uint64_t>{static_cast<uint64_t>(c.steps)}
                                              : std::vector<uint64_t>{})
            << c.what;
        EXPECT_NEAR(time.unscaledTime, c.steps * STEP, 1e-12) << c.what;
        EXPECT_NEAR(time.time, c.steps * STEP * c.timeScale, 1e-12) << c.what;
        if (c.steps) {
            EXPECT_EQ(time.unscaledDeltaTime, STEP) << c.what;
            EXPECT_NEAR(time.deltaTime, STEP * c.timeScale, 1e-12) << c.what;
        }
        engine.SetBackend(nullptr);
    }
}

}  // namespace
