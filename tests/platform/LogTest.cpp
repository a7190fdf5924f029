// The one log as tests and the QA layer read it: every level reaches a capture, one line
// per message, and only while the capture exists.
#include "platform/Log.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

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

// The log file is opened without following a link and only when it is a regular file: a link
// in its place is refused with one error line and its target is never written to.
TEST(LogTest, ALinkInTheLogFilesPlaceIsRefusedNotFollowed) {
    TempDir dir;
    dir.Write("target.txt", "kept");
    std::filesystem::create_symlink(dir / "target.txt", dir / "slimelane.log");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling.log");
    for (const char* name : {"slimelane.log", "dangling.log"}) {
        SCOPED_TRACE(name);
        LogCapture capture;
        Log::Init(dir / name, false);
        Log::Info("a line for the file");
        EXPECT_EQ(capture.Count("cannot open the log file " + (dir / name).string() + ": '" + (dir / name).string() +
                                "' is a symbolic link; it is not followed.", Log::Level::Error), 1);
        EXPECT_EQ(dir.Read("target.txt"), "kept");
        EXPECT_FALSE(dir.Exists("nowhere"));
    }
    Log::Init({}, false);

    // A regular file is appended to.
    LogCapture capture;
    Log::Init(dir / "real.log", false);
    Log::Info("a line for the file");
    Log::Init({}, false);
    EXPECT_EQ(capture.ErrorCount(), 0);
    EXPECT_NE(dir.Read("real.log").find("[info] a line for the file\n"), std::string::npos) << dir.Read("real.log");
}

}  // namespace
