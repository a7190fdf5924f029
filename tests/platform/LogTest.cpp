// The one log as tests and the QA layer read it: every level reaches a capture, one line
// per message, and only while the capture exists.
#include "platform/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTest, ACaptureSeesEveryLevelAndCountsErrors) {
    LogCapture capture;
    Log::Info("wave 1 started");
    Log::Warning("slow frame");
    Log::Error("cannot write the save file");
    Log::Error("cannot write the preferences");

    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, Log::Level::Info);
    EXPECT_EQ(lines[0].text, "wave 1 started");
    EXPECT_EQ(lines[1].level, Log::Level::Warning);
    EXPECT_EQ(lines[2].level, Log::Level::Error);
    EXPECT_EQ(lines[2].text, "cannot write the save file");
    EXPECT_EQ(capture.ErrorCount(), 2);
    EXPECT_EQ(capture.Count("cannot write"), 2);
    EXPECT_EQ(capture.Count("slow", Log::Level::Warning), 1);
    EXPECT_EQ(capture.Count("slow", Log::Level::Error), 0);

    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(capture.ErrorCount(), 0);
}

TEST(LogTest, CapturesSeeOnlyWhatIsLoggedWhileTheyExist) {
    LogCapture outer;
    Log::Error("before");
    {
        LogCapture inner;
        Log::Error("during");
        EXPECT_EQ(inner.Count("before"), 0);
        EXPECT_EQ(inner.Count("during"), 1);
    }
    Log::Info("after");
    EXPECT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.ErrorCount(), 2);
}

TEST(LogTest, AMessageIsLoggedAsGivenWithoutFormatting) {
    LogCapture capture;
    Log::Info("{} {:d} %s");
    EXPECT_EQ(capture.Lines().at(0).text, "{} {:d} %s");
}

}  // namespace
