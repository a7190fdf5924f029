// Frame-time percentiles as the log and the overlay show them: the upper edge of the 0.1 ms
// bucket the frame falls in, the exact worst frame, and a minute line once a minute of frames
// has been seen.
#include "platform/FrameTimeStats.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/FrameTimeMonitor.h"

namespace {

TEST(FrameTimeStatsTest, PercentilesOfKnownFrames) {
    struct Case {
        const char* what;
        int steady;           // frames of steadyMs
        double steadyMs;
        int slow;             // then frames of slowMs
        double slowMs;
        double p50Ms, p99Ms, worstMs;
    };
    // A percentile is capped at the worst frame: 600 frames of 16.66 ms read 16.66, not the
    // bucket's edge, but once a 40 ms frame lifts the cap the same frames read 16.7. Of 100
    // frames, p99 is the 99th smallest: with 99 steady frames it is still a steady one, with 98 it
    // is the first hitch.
    const Case cases[] = {
        {"no frame", 0, 0, 0, 0, 0, 0, 0},
        {"one frame", 1, 16.65, 0, 0, 16.65, 16.65, 16.65},
        {"a steady 60 fps", 600, 16.66, 0, 0, 16.66, 16.66, 16.66},
        {"one hitch in a hundred", 99, 16.66, 1, 40.0, 16.7, 16.7, 40.0},
        {"two hitches in a hundred", 98, 16.66, 2, 40.0, 16.7, 40.0, 40.0},
        {"half of them slow", 50, 10.04, 50, 20.0, 10.1, 20.0, 20.0},
        {"past the histogram's range", 10, 16.66, 90, 400.0, 400.0, 400.0, 400.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTimeStats stats;
        for (int i = 0; i < c.steady; ++i) stats.Add(c.steadyMs / 1000);
        for (int i = 0; i < c.slow; ++i) stats.Add(c.slowMs / 1000);
        EXPECT_EQ(stats.Count(), static_cast<uint64_t>(c.steady + c.slow));
        EXPECT_NEAR(stats.Percentile(0.5) * 1000, c.p50Ms, 1e-6);
        EXPECT_NEAR(stats.Percentile(0.99) * 1000, c.p99Ms, 1e-6);
        EXPECT_NEAR(stats.Worst() * 1000, c.worstMs, 1e-9);
        stats.Reset();
        EXPECT_EQ(stats.Count(), 0u);
        EXPECT_EQ(stats.Percentile(0.99), 0);
    }
}

// Both times still count as frames, of length 0. NaN fails every ordered comparison, so it needs
// handling of its own before it can pick a bucket or become the worst time.
TEST(FrameTimeStatsTest, ANegativeOrUnreadableTimeCountsAsNothing) {
    FrameTimeStats stats;
    stats.Add(-0.5);
    stats.Add(0.0 / 0.0);
    EXPECT_EQ(stats.Count(), 2u);
    EXPECT_EQ(stats.Worst(), 0);
    EXPECT_NEAR(stats.Percentile(1), 0, 1e-12);
}

TEST(FrameTimeMonitorTest, LogsAMinuteLineOnceAMinuteOfFramesHasPassed) {
    FrameTimeMonitor monitor;
    int frames = 0;
    // Fifty frames last 0.030 + 49/60 = 0.847 s, so a minute takes about 3544 of them, between the
    // two bounds checked here. The assertion also ends the loop if the minute never comes due.
    while (!monitor.MinuteDue()) {
        monitor.AddFrame(frames % 50 == 0 ? 0.030 : 1.0 / 60, 0.004);  // a hitch in every 50 frames
        ASSERT_LT(++frames, 3600);
    }
    EXPECT_GT(frames, 3500);
    const std::string minute(monitor.TakeMinuteLine());
    EXPECT_EQ(minute.rfind("frame times over the last 60 s (" + std::to_string(frames) + " frames, ", 0), 0u) << minute;
    // Hitches are 2% of the frames, more than the slowest 1%, so p99 lands on them.
    EXPECT_NE(minute.find("fps): p50 16.7 ms, p99 30.0 ms, worst 30.0 ms; busy p50 4.0 ms, p99 4.0 ms, worst 4.0 ms"),
              std::string::npos)
        << minute;
    EXPECT_FALSE(monitor.MinuteDue());
    EXPECT_EQ(monitor.MinuteFrames().Count(), 0u);
    // Added after the minute line was taken, this frame shows that taking it empties the minute's
    // frames but not the session's.
    monitor.AddFrame(0.050, 0.045);
    const std::string session(monitor.SessionLine());
    EXPECT_NE(session.find("frame times over the session, 60 s (" + std::to_string(frames + 1) + " frames"),
              std::string::npos)
        << session;
    EXPECT_NE(session.find("worst 50.0 ms; busy"), std::string::npos) << session;
    // Asking for the change also clears it, so the second call below, with no frame added in
    // between, answers false.
    EXPECT_TRUE(monitor.TakeOverlayChange());
    EXPECT_NE(std::string(monitor.OverlayFrameLine()).find("worst 50.0 ms"), std::string::npos)
        << monitor.OverlayFrameLine();
    EXPECT_FALSE(monitor.TakeOverlayChange());
}

}  // namespace
