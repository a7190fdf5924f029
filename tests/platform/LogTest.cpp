// The one log as tests and the QA layer read it: every level reaches a capture, one line
// per message, and only while the capture exists.
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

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

// Lines in the file carry the date; past the size limit the file moves to ".1" (and that one
// to ".2"), so at most three files are kept, each whole lines under the limit, newest last.
TEST(LogTest, TheFileIsDatedAndRotatedAtItsSizeLimit) {
    TempDir dir;
    Log::Init(dir / "slimelane.log", false, 300);
    for (int i = 0; i < 40; ++i) Log::Info("line " + std::to_string(i));
    Log::Init({}, false);

    EXPECT_EQ(dir.Files(), (std::vector<std::string>{"slimelane.1.log", "slimelane.2.log", "slimelane.log"}));
    const std::regex dated(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] \[info\] line (\d+))");
    std::vector<int> numbers;
    for (const char* name : {"slimelane.2.log", "slimelane.1.log", "slimelane.log"}) {
        SCOPED_TRACE(name);
        const std::string text = dir.Read(name);
        EXPECT_LE(text.size(), 300u);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            ASSERT_TRUE(std::regex_match(line, match, dated)) << line;
            numbers.push_back(std::stoi(match[1]));
        }
    }
    // The newest lines, in order, up to the last one.
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), 39);
    for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
}

// The console shows what the player or tester needs once: a detail line (one a second) goes to
// the file only, and a log file that cannot be opened is reported once.
TEST(LogTest, TheConsoleGetsNoDetailsAndEachLineOnce) {
    TempDir dir;
    LogCapture capture;
    testing::internal::CaptureStderr();
    Log::Init(dir / "slimelane.log", true);
    Log::Detail("Session Time : 7");
    Log::Info("the run starts");
    std::filesystem::create_directory(dir / "folder.log");
    Log::Init(dir / "folder.log", true);
    Log::Error("an error after it");
    const std::string console = testing::internal::GetCapturedStderr();
    Log::Init({}, false);

    EXPECT_EQ(console.find("Session Time"), std::string::npos) << console;
    const auto count = [&console](const std::string& text) {
        int n = 0;
        for (std::size_t at = console.find(text); at != std::string::npos; at = console.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("the run starts"), 1) << console;
    EXPECT_EQ(count("cannot open the log file " + (dir / "folder.log").string()), 1) << console;
    EXPECT_EQ(count("an error after it"), 1) << console;
    const std::string file = dir.Read("slimelane.log");
    EXPECT_NE(file.find("] [debug] Session Time : 7\n"), std::string::npos) << file;
    EXPECT_NE(file.find("] [info] the run starts\n"), std::string::npos) << file;
    EXPECT_EQ(capture.Count("Session Time : 7", Log::Level::Info), 1);
}

// Lines that come often (one a second, one a wave) stay out of a player's log: the console
// never shows them and the file takes them only while the log is verbose; a capture sees
// them at their own level.
TEST(LogTest, FrequentLinesReachTheFileOnlyWhileVerbose) {
    struct Case {
        bool verbose;
        bool inFile;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.verbose ? "verbose" : "default");
        TempDir dir;
        LogCapture capture;
        testing::internal::CaptureStderr();
        Log::SetVerbose(c.verbose);
        Log::Init(dir / "slimelane.log", true);
        Log::Trace("Session Time : 7");
        Log::Detail("a detail");
        Log::Info("the run starts");
        const std::string console = testing::internal::GetCapturedStderr();
        Log::SetVerbose(false);
        Log::Init({}, false);

        EXPECT_EQ(console.find("Session Time"), std::string::npos) << console;
        EXPECT_NE(console.find("the run starts"), std::string::npos) << console;
        const std::string file = dir.Read("slimelane.log");
        EXPECT_EQ(file.find("Session Time : 7") != std::string::npos, c.inFile) << file;
        EXPECT_NE(file.find("] [debug] a detail\n"), std::string::npos) << file;
        EXPECT_NE(file.find("] [info] the run starts\n"), std::string::npos) << file;
        EXPECT_EQ(capture.Count("Session Time : 7", Log::Level::Trace), 1);
    }
}

}  // namespace
