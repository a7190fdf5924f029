// The replay viewer's controls: how many steps a display frame runs at each speed, paused,
// after a step request, after a stall and at the replay's end, and the status line it shows.
#include "platform/replay/ReplayPlayback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a ReplayPlayback through display frames of chosen lengths and checks how many fixed steps
// each one gets and what the status line says. A control is applied first, then StepsThisFrame
// returns the count and moves the position by it in the same call. In a still stretch the caller
// reports on the steps it ran with SetRunStill and returns the surplus with GiveBack. STEP is a
// sixtieth of a second, so sixty steps make one recorded second.
constexpr double STEP = 1.0 / 60.0;

struct Frame {
    ReplayControl control;  // pressed before the frame
    double realSeconds;     // the display frame's length
    int steps;              // the steps it runs
};

TEST(ReplayPlaybackTest, DisplayFramesRunTheStepsTheControlsAskFor) {
    using C = ReplayControl;
    struct Case {
        const char* what;
        // The starting position and the last one allowed, so last - from steps are left to run:
        // 990 to 1000 leaves ten, which ×8 spends as 8, 2 and 0.
        int64_t from, last;
        std::vector<Frame> frames;
    };
    // Fractions of a step carry over between frames: at ×4 and 144 Hz a frame is worth 4 * 60 /
    // 144 = 1.67 steps, so the running totals 1.67, 3.33, 5 and 6.67 give 1, 2, 2 and 1. A stall
    // does not carry over: 2 s at ×8 is 960 steps, yet that frame runs 5 * 8 = 40 and the next is
    // back to 8.
    const Case cases[] = {
        {"×1 at 60 Hz: a step a frame", 0, 1000, {{C::None, STEP, 1}, {C::None, STEP, 1}, {C::None, STEP, 1}}},
        {"×1 at 144 Hz: a step in some frames", 0, 1000,
         {{C::None, 1.0 / 144, 0}, {C::None, 1.0 / 144, 0}, {C::None, 1.0 / 144, 1}}},
        {"×2, ×4, ×8 run two, four, eight a 60 Hz frame", 0, 1000,
         {{C::Speed2, STEP, 2}, {C::Speed4, STEP, 4}, {C::Speed8, STEP, 8}, {C::Speed1, STEP, 1}}},
        {"×4 at 144 Hz keeps four times the pace", 0, 1000,
         {{C::Speed4, 1.0 / 144, 1}, {C::None, 1.0 / 144, 2}, {C::None, 1.0 / 144, 2}, {C::None, 1.0 / 144, 1}}},
        {"+ and - step the speed and stop at ×8 and ×1", 0, 1000,
         {{C::Faster, STEP, 2}, {C::Faster, STEP, 4}, {C::Faster, STEP, 8}, {C::Faster, STEP, 8},
          {C::Slower, STEP, 4}, {C::Slower, STEP, 2}, {C::Slower, STEP, 1}, {C::Slower, STEP, 1}}},
        {"a 2 s stall at ×1 runs the window's 5 catch-up steps", 0, 1000, {{C::None, 2.0, 5}, {C::None, STEP, 1}}},
        {"a 2 s stall at ×8 runs 40, not 960", 0, 1000, {{C::Speed8, 2.0, 40}, {C::None, STEP, 8}}},
        {"paused runs nothing however long the frame", 0, 1000,
         {{C::PlayPause, STEP, 0}, {C::None, 5.0, 0}, {C::None, STEP, 0}}},
        {"a step request while paused runs exactly one, once", 0, 1000,
         {{C::PlayPause, STEP, 0}, {C::Step, 3.0, 1}, {C::None, STEP, 0}, {C::Step, STEP, 1}}},
        {"a step request while playing is ignored", 0, 1000, {{C::Step, STEP, 1}, {C::PlayPause, STEP, 0}}},
        {"time spent paused is not owed after playing again", 0, 1000,
         {{C::PlayPause, 1.0, 0}, {C::PlayPause, STEP, 1}, {C::None, STEP, 1}}},
        {"never past the last step", 990, 1000, {{C::Speed8, STEP, 8}, {C::None, STEP, 2}, {C::None, STEP, 0}}},
        {"a step at the last step runs nothing", 999, 1000,
         {{C::None, STEP, 1}, {C::PlayPause, STEP, 0}, {C::Step, STEP, 0}}},
        {"a replay watched from its last step has nothing to run", 50, 50, {{C::None, 1.0, 0}}},
        {"a clock going backwards runs nothing", 0, 1000, {{C::None, -1.0, 0}, {C::None, 0.0, 0}}},
    };
    for (const Case& c : cases) {
        // Speed, pause and the carried fraction last from frame to frame within a case, so each
        // case needs its own playback.
        ReplayPlayback playback(STEP, c.from, c.last);
        int64_t position = c.from;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& frame = c.frames[i];
            playback.Apply(frame.control);
            const int steps = playback.StepsThisFrame(frame.realSeconds);
            EXPECT_EQ(steps, frame.steps) << c.what << ", frame " << i;
            position += steps;
            EXPECT_EQ(playback.Position(), position) << c.what << ", frame " << i;
        }
        // Checked in both directions: a case that stops short must not be finished, and one that
        // starts at its last step is finished without running any.
        EXPECT_EQ(playback.Finished(), position == c.last) << c.what;
    }
}

// Describe returns the bytes it wrote. It runs as a constructor argument, so the buffer is filled
// before the string copies from it.
std::string StatusOf(const ReplayPlayback& playback) {
    char line[128];
    return std::string(line, playback.Describe(line, sizeof line));
}

// Where the recorded run stood still, its first second plays at the chosen speed; then each
// display frame runs up to ten recorded seconds, and what the frame did not reach (the stretch
// ended in it) is given back, after which the speed's pace goes on. A paused viewer runs nothing.
TEST(ReplayPlaybackTest, AStillStretchPlaysItsFirstSecondThenIsRunThrough) {
    ReplayPlayback playback(STEP, 0, 100000);
    const auto still = [&](int steps) {
        for (int i = 0; i < steps; ++i) playback.SetRunStill(true);
    };
    // One report follows each step, and the switch comes only with the report of the last shown
    // step, so every step in this loop still runs at ×1.
    for (int64_t i = 0; i < ReplayPlayback::STILL_SHOWN_STEPS; ++i) {
        ASSERT_FALSE(playback.RunningThrough());
        ASSERT_EQ(playback.StepsThisFrame(STEP), 1);
        still(1);
    }
    EXPECT_TRUE(playback.RunningThrough());
    EXPECT_NE(StatusOf(playback).find("PAUSE IN THE RUN"), std::string::npos) << StatusOf(playback);
    EXPECT_EQ(playback.StepsThisFrame(STEP), ReplayPlayback::STILL_STEPS_PER_FRAME);
    still(ReplayPlayback::STILL_STEPS_PER_FRAME);
    EXPECT_EQ(playback.StepsThisFrame(STEP), ReplayPlayback::STILL_STEPS_PER_FRAME);
    still(99);
    playback.SetRunStill(false);  // the 100th step of this frame ended the stretch
    // The frame was granted 600 steps and 100 were run, so 500 go back; otherwise the position
    // would be ahead of the run.
    playback.GiveBack(ReplayPlayback::STILL_STEPS_PER_FRAME - 100);
    EXPECT_EQ(playback.Position(), 60 + 600 + 100);
    EXPECT_FALSE(playback.RunningThrough());
    EXPECT_EQ(playback.StepsThisFrame(STEP), 1);

    playback.SetPaused(true);
    // Stillness is still counted while paused, which is why the first frame after the pause ends
    // runs through at once.
    still(1000);
    EXPECT_FALSE(playback.RunningThrough());
    EXPECT_EQ(playback.StepsThisFrame(STEP), 0);
    playback.SetPaused(false);
    EXPECT_EQ(playback.StepsThisFrame(STEP), ReplayPlayback::STILL_STEPS_PER_FRAME);

    ReplayPlayback nearEnd(STEP, 0, 200);
    // These reports do not move the position: it is still 0, so the next frame is held to the 200
    // steps left instead of 600.
    for (int i = 0; i < 100; ++i) nearEnd.SetRunStill(true);
    EXPECT_EQ(nearEnd.StepsThisFrame(STEP), 200);  // never past the last step
    EXPECT_FALSE(nearEnd.RunningThrough());
}

TEST(ReplayPlaybackTest, LeaveIsOnlyAsked) {
    ReplayPlayback playback(STEP, 0, 100);
    // Leaving only raises a flag; playback neither pauses nor stops, so the caller has to look at
    // LeaveRequested and act on it.
    playback.Apply(ReplayControl::Leave);
    EXPECT_TRUE(playback.LeaveRequested());
    EXPECT_FALSE(playback.Paused());
    EXPECT_EQ(playback.StepsThisFrame(STEP), 1);
}

TEST(ReplayPlaybackTest, TheStatusLineShowsSpeedStatePositionAndLength) {
    // Watched from step 120 of a run that ends at step 18120: five minutes at ×1.
    ReplayPlayback playback(STEP, 120, 120 + 300 * 60);
    EXPECT_EQ(StatusOf(playback), "REPLAY  \u00D71  \u25B6  00:00 / 05:00  step 120");
    playback.SetSpeed(4);
    // 83 * 15 = 1245 frames of 4 steps are 4980 steps, or 83 s. The clock counts from the starting
    // step, while the step shown is absolute: 120 + 4980 = 5100.
    for (int i = 0; i < 83 * 15; ++i) playback.StepsThisFrame(STEP);  // 83 s at ×4
    EXPECT_EQ(StatusOf(playback), "REPLAY  \u00D74  \u25B6  01:23 / 05:00  step 5100");
    playback.TogglePause();
    EXPECT_EQ(StatusOf(playback), "REPLAY  \u00D74  \u275A\u275A  PAUSED  01:23 / 05:00  step 5100");
    // Has to come before the loop: a paused playback runs no steps, so Finished would never turn
    // true.
    playback.SetPaused(false);
    while (!playback.Finished()) playback.StepsThisFrame(1.0);
    EXPECT_EQ(StatusOf(playback), "REPLAY  \u00D74  \u25A0  END  05:00 / 05:00  step 18120");

    ReplayPlayback hourLong(STEP, 0, 2 * 3600 * 60 + 61 * 60);
    // 7200 s + 61 s is 2:01:01; the hours appear only in a time that reaches one, so the position
    // beside it stays 00:00.
    EXPECT_EQ(StatusOf(hourLong), "REPLAY  \u00D71  \u25B6  00:00 / 2:01:01  step 0");
    // Room for 11 bytes and the terminator: "REPLAY" and two spaces take 8, × takes 2 in UTF-8 and
    // the digit 1.
    char cut[12];
    EXPECT_EQ(hourLong.Describe(cut, sizeof cut), sizeof cut - 1);
    EXPECT_EQ(std::string(cut), "REPLAY  \u00D71");
}

TEST(ReplayPlaybackTest, SpeedsBetweenTheChoicesTakeTheOneBelow) {
    struct Case {
        int asked, speed;
    };
    // Requests below the lowest choice have none beneath them and take ×1; those above the highest
    // take ×8.
    const Case cases[] = {{-3, 1}, {0, 1}, {1, 1}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {100, 8}};
    for (const Case& c : cases) {
        ReplayPlayback playback(STEP, 0, 100);
        playback.SetSpeed(c.asked);
        EXPECT_EQ(playback.Speed(), c.speed) << "asked ×" << c.asked;
    }
}

}  // namespace
