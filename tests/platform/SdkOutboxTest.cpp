// The local SDKs' outbox: one JSON object per line, rotation at the size limit, nothing while
// disabled, and never a torn line when the process is killed while it writes.
#include "platform/sdk/Outbox.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "platform/Log.h"
#include "support/TempDir.h"

namespace {

// Writes records through an Outbox into real files in a temporary folder, then reads the text back
// and sorts whole JSON lines from torn ones. A line is torn if it does not parse or if the text
// ends before its newline; it is left out of the result and sets the caller's flag, which is never
// cleared and so must start as false. Several tests prepare the outbox's place first, with a
// cut-off line, a link or a missing folder, and a new Outbox on the same path plays the part of
// the next run.
std::vector<nlohmann::json> Lines(const std::string& text, bool* torn = nullptr) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline reaches the end of the text only when no newline closed the line: in "a\nb" the
        // read of "b" sets eof, while "a\n" yields "a" with eof still clear.
        const bool complete = !in.eof();
        // With exceptions turned off, a bad line comes back as a discarded value instead of
        // throwing.
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (!complete || parsed.is_discarded()) {
            if (torn) *torn = true;
            continue;
        }
        lines.push_back(std::move(parsed));
    }
    return lines;
}

TEST(SdkOutboxTest, EachCallIsOneJsonLine) {
    TempDir dir;
    Outbox outbox(dir / Outbox::FILE_NAME);
    EXPECT_TRUE(outbox.Append("attribution", "trackEvent", {{"eventToken", "t8kd0e"}}));
    // Written raw, the newline in this value would split the record into two lines that do not
    // parse, and the torn flag would be set.
    EXPECT_TRUE(outbox.Append("social", "logAppEvent", {{"eventName", "SESSION\nTIME"}}));
    const std::string text = dir.Read(Outbox::FILE_NAME);
    bool torn = false;
    const auto lines = Lines(text, &torn);
    EXPECT_FALSE(torn);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["seq"], 1);
    EXPECT_EQ(lines[0]["sdk"], "attribution");
    EXPECT_EQ(lines[0]["call"], "trackEvent");
    EXPECT_EQ(lines[0]["eventToken"], "t8kd0e");
    EXPECT_TRUE(lines[0]["time"].is_string());
    EXPECT_EQ(lines[0]["time"].get<std::string>().back(), 'Z');
    EXPECT_EQ(lines[1]["seq"], 2);
    EXPECT_EQ(lines[1]["eventName"], "SESSION\nTIME");  // escaped: still one line
}

TEST(SdkOutboxTest, NothingIsWrittenWhileDisabled) {
    TempDir dir;
    Outbox outbox(dir / Outbox::FILE_NAME);
    outbox.SetEnabled(false);
    outbox.Append("attribution", "start");
    // While disabled, not even an empty file is created.
    EXPECT_FALSE(dir.Exists(Outbox::FILE_NAME));
    outbox.SetEnabled(true);
    outbox.Append("attribution", "trackEvent");
    // One line, not two: the call made while disabled is dropped, not kept for later.
    EXPECT_EQ(Lines(dir.Read(Outbox::FILE_NAME)).size(), 1u);
}

TEST(SdkOutboxTest, RotatesAtTheSizeLimitAndKeepsTheNewestLines) {
    TempDir dir;
    Outbox outbox(dir / Outbox::FILE_NAME, 1000);
    // Each record takes more than 80 bytes, so 40 of them exceed the 2000 bytes that two files may
    // hold: the outbox must rotate more than once and lose its oldest lines.
    for (int i = 0; i < 40; ++i) outbox.Append("attribution", "trackEvent", {{"eventToken", "token" + std::to_string(i)}});
    EXPECT_EQ(dir.Files(), (std::vector<std::string>{Outbox::ROTATED_FILE_NAME, Outbox::FILE_NAME}));
    const auto older = Lines(dir.Read(Outbox::ROTATED_FILE_NAME));
    const auto newer = Lines(dir.Read(Outbox::FILE_NAME));
    EXPECT_LE(dir.Read(Outbox::FILE_NAME).size(), 1000u);
    EXPECT_LE(dir.Read(Outbox::ROTATED_FILE_NAME).size(), 1000u);
    // These must stop the test, since front() and back() of an empty vector are undefined.
    ASSERT_FALSE(newer.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(newer.back()["eventToken"], "token39");
    EXPECT_EQ(older.back()["seq"].get<int>() + 1, newer.front()["seq"].get<int>());  // no gap between the two
}

TEST(SdkOutboxTest, AWriteFailureIsLogged) {
    TempDir dir;
    LogCapture log;
    // The folder does not exist and the outbox does not create it, so the append fails, returns
    // false and logs the error.
    Outbox outbox(dir / "missing-folder" / Outbox::FILE_NAME);
    EXPECT_FALSE(outbox.Append("social", "init"));
    EXPECT_EQ(log.Count("analytics outbox", Log::Level::Error), 1);
}

TEST(SdkOutboxTest, ATornLastLineIsCutBeforeTheNextRunAppends) {
    TempDir dir;
    // The second record breaks off inside a string, with no newline. Appending straight after it
    // would join the new record to the fragment and lose both as one unreadable line.
    dir.Write(Outbox::FILE_NAME, "{\"seq\":1,\"sdk\":\"social\",\"call\":\"activate\"}\n{\"seq\":2,\"sdk\":\"attri");
    // The outbox is a temporary that lives for this statement alone, as a fresh run that finds the
    // old file.
    Outbox(dir / Outbox::FILE_NAME).Append("social", "logEvent", {{"name", "after"}});
    bool torn = false;
    const auto lines = Lines(dir.Read(Outbox::FILE_NAME), &torn);
    EXPECT_FALSE(torn);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["call"], "activate");
    EXPECT_EQ(lines[1]["call"], "logEvent");
}

// Whatever stands in the outbox's place that is not a regular file is refused, with one error
// line naming it; a link's target (here a file whose last line has no newline, which the
// torn-tail cut would shorten) is left exactly as it was.
TEST(SdkOutboxTest, ALinkOrAnythingButAFileInItsPlaceIsRefusedNotFollowed) {
    TempDir dir;
    const std::string target = "first line\nlast line without its newline";
    dir.Write("target.txt", target);
    // 2048 + 1 + 2048 bytes are well past the 1024 limit used below, so following this link could
    // trigger a rotation as well as the cut of the unfinished last line.
    const std::string big(2048, 'b');
    dir.Write("big.txt", big + "\n" + big);
    struct Case {
        const char* what;
        void (*make)(const TempDir&);
        std::string message;
    };
    // The FIFO matters because opening one for writing can block until a reader comes, which would
    // hang the caller.
    const std::vector<Case> cases = {
        {"a link to a file", [](const TempDir& d) { std::filesystem::create_symlink(d / "target.txt", d / Outbox::FILE_NAME); },
         "is a symbolic link; it is not followed"},
        {"a link past the size limit",
         [](const TempDir& d) { std::filesystem::create_symlink(d / "big.txt", d / Outbox::FILE_NAME); },
         "is a symbolic link; it is not followed"},
        {"a dangling link", [](const TempDir& d) { std::filesystem::create_symlink(d / "nowhere", d / Outbox::FILE_NAME); },
         "is a symbolic link; it is not followed"},
        {"a FIFO", [](const TempDir& d) { ASSERT_EQ(::mkfifo((d / Outbox::FILE_NAME).c_str(), 0644), 0); },
         "is a FIFO, not a regular file"},
        {"a directory", [](const TempDir& d) { std::filesystem::create_directory(d / Outbox::FILE_NAME); },
         "is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(dir);
        LogCapture log;
        Outbox outbox(dir / Outbox::FILE_NAME, 1024);
        EXPECT_FALSE(outbox.Append("social", "logEvent", {{"name", "x"}}));
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_EQ(log.Count("analytics outbox: '" + (dir / Outbox::FILE_NAME).string() + "' " + c.message), 1);
        EXPECT_EQ(dir.Read("target.txt"), target);
        EXPECT_EQ(dir.Read("big.txt"), big + "\n" + big);
        // Opening a dangling link to create a file would have made its target.
        EXPECT_FALSE(dir.Exists("nowhere"));
        EXPECT_FALSE(dir.Exists(Outbox::ROTATED_FILE_NAME));
        // Removes the link itself and not its target, which the later cases still compare, and
        // clears the place for the next case.
        std::filesystem::remove(dir / Outbox::FILE_NAME);
    }
}

TEST(SdkOutboxTest, KillingTheProcessWhileItWritesNeverTearsALine) {
    TempDir dir;
    // The attempts share one folder, so each child starts on what the earlier ones left.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const pid_t child = fork();
        // A failed fork returns -1, and kill with -1 would signal every process this user may
        // signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            Outbox outbox(dir / Outbox::FILE_NAME, 64 * 1024);
            const std::string payload(300, 'x');
            // The child leaves this loop only by being killed, so it never goes on into the rest
            // of the test or removes the parent's folder. With payloads of 300 bytes, 64 KiB fill
            // up within about 200 records, so a kill may also meet a rotation.
            for (;;) outbox.Append("attribution", "trackEvent", {{"eventToken", payload}});
        }
        // From 3 ms to 17 ms in steps of 2 ms, so the kills land at different points of the
        // writing.
        usleep(3000 + attempt * 2000);
        kill(child, SIGKILL);
        // Waits until the child is really gone; otherwise two processes could be writing when the
        // next outbox opens the file.
        waitpid(child, nullptr, 0);
        // The next run appends after whatever the killed one left: never onto a torn line.
        Outbox(dir / Outbox::FILE_NAME, 64 * 1024).Append("attribution", "trackEvent", {{"eventToken", "next run"}});
        for (const char* name : {Outbox::FILE_NAME, Outbox::ROTATED_FILE_NAME}) {
            // The rotated file is missing as long as no child has reached the size limit.
            if (!dir.Exists(name)) continue;
            const std::string text = dir.Read(name);
            bool torn = false;
            Lines(text, &torn);
            EXPECT_FALSE(torn) << name << " after kill " << attempt;
            EXPECT_TRUE(text.empty() || text.back() == '\n') << name;
        }
    }
}

}  // namespace
