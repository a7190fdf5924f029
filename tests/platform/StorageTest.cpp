// Whole-file reads and atomic writes in the data directory, and setting an unreadable file
// aside under a new name.
#include "platform/Storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(StorageTest, ReadWholeFileTellsMissingFromUnreadable) {
    TempDir dir;
    // The length is given because the text holds a NUL: built from the bare literal, the string
    // would end after "a". The six bytes also include a CR LF pair and 0xff, which a read in text
    // form could alter.
    const std::string binary("a\0b\r\n\xff", 6);
    dir.Write("binary", binary);
    dir.Write("empty", "");
    dir.Write("plain", "x");
    fs::create_directories(dir / "folder");
    struct Case {
        fs::path path;
        ReadStatus status;
        std::string text;
        std::string message;  // text the message contains
    };
    // A path that leads through a plain file counts as not found, like a missing name. A name of
    // 300 characters is longer than common file systems allow, so opening it fails for a reason
    // other than absence and the status is Failed.
    const std::vector<Case> cases = {
        {dir / "binary", ReadStatus::Ok, binary, ""},
        {dir / "empty", ReadStatus::Ok, "", ""},
        {dir / "missing", ReadStatus::NotFound, "", "Could not find file '" + (dir / "missing").string() + "'."},
        {dir / "folder", ReadStatus::Failed, "", "is a directory, not a file."},
        {dir / "plain" / "inside", ReadStatus::NotFound, "", "Could not find file"},
        {dir / std::string(300, 'n'), ReadStatus::Failed, "", "Could not open file '" + (dir / std::string(300, 'n')).string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const ReadResult read = Storage::ReadWholeFile(c.path);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.text, c.text);
        // Searching for an empty text succeeds in any message, so a case that expects no message
        // needs a check of its own.
        if (c.message.empty()) {
            EXPECT_TRUE(read.message.empty()) << read.message;
        } else {
            EXPECT_NE(read.message.find(c.message), std::string::npos) << read.message;
        }
    }
}

// Nothing in a file's place can stall the read or fill the memory: a FIFO is refused at once
// (it is opened without waiting for a writer), as are a directory and a device, and a file
// past the reader's limit is refused without being read.
TEST(StorageTest, ReadWholeFileRefusesWhatIsNotASmallRegularFile) {
    TempDir dir;
    // The mode lets the owner read it, so the refusal comes from the kind of file and not from its
    // permissions.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
    fs::create_symlink("/dev/zero", dir / "zero");
    // The limit itself is still accepted: a file of exactly that many bytes is read, one with a
    // single byte more is refused.
    const std::string atLimit(Storage::DATA_FILE_LIMIT, 'x');
    dir.Write("at-limit", atLimit);
    dir.Write("past-limit", atLimit + "x");
    fs::create_symlink(dir / "at-limit", dir / "link-to-file");
    struct Case {
        const char* name;
        std::size_t limit;
        bool ok;
        std::string message;  // text the message contains
    };
    // The limit belongs to the call, not to the file: the same past-limit file fails under
    // DATA_FILE_LIMIT and is read under ASSET_FILE_LIMIT. Two entries are symbolic links and are
    // judged by their target, so the one to a regular file is read and the one to a device is
    // refused.
    const std::vector<Case> cases = {
        {"fifo", Storage::DATA_FILE_LIMIT, false, "' is a FIFO, not a regular file"},
        {"folder", Storage::DATA_FILE_LIMIT, false, "' is a directory, not a file."},
        {"zero", Storage::DATA_FILE_LIMIT, false, "' is a device, not a regular file"},
        {"past-limit", Storage::DATA_FILE_LIMIT, false, "' is larger than the limit of 1 MiB for this file"},
        {"past-limit", Storage::ASSET_FILE_LIMIT, true, ""},
        {"at-limit", Storage::DATA_FILE_LIMIT, true, ""},
        {"link-to-file", Storage::DATA_FILE_LIMIT, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult read = Storage::ReadWholeFile(dir / c.name, c.limit);
        EXPECT_EQ(read.status, c.ok ? ReadStatus::Ok : ReadStatus::Failed);
        if (c.ok) {
            // file_size follows links, so the linked case is compared with the size of its target.
            EXPECT_EQ(read.text.size(), fs::file_size(dir / c.name));
        } else {
            EXPECT_TRUE(read.text.empty());
            // The expected texts begin with the closing quote of the path, so path and reason are
            // matched as one unbroken piece.
            EXPECT_NE(read.message.find("'" + (dir / c.name).string() + c.message), std::string::npos) << read.message;
        }
    }
}

TEST(StorageTest, WriteAtomicReplacesTheWholeContent) {
    TempDir dir;
    const fs::path file = dir / "save";
    // The order matters: three bytes written over 10000 show that no tail of the old content
    // survives, then an empty text must still replace the file. The last text has an explicit
    // length because it starts with a NUL.
    const std::vector<std::string> contents = {std::string(10000, 'o'), "new", "", std::string("\0\n", 2)};
    for (const std::string& text : contents) {
        std::string error;
        ASSERT_TRUE(Storage::WriteAtomic(file, text, &error)) << error;
        EXPECT_EQ(dir.Read("save"), text);
        EXPECT_EQ(dir.Files(), (std::vector<std::string>{"save"}));  // no temporary left behind
    }
}

TEST(StorageTest, AFailedWriteLeavesWhatWasThere) {
    TempDir dir;
    // The inner folder makes "taken" non-empty, and finding it again afterwards shows that the
    // failed replacement did not touch what was there.
    fs::create_directories(dir / "taken" / "full");
    struct Case {
        const char* what;
        fs::path path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"the folder does not exist", dir / "gone" / "save", "Could not create file"},
        {"a folder stands where the file goes", dir / "taken", "Could not replace file '" + (dir / "taken").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Storage::WriteAtomic(c.path, "text", &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The same listing fits both cases: the missing folder "gone" is not created on the way,
        // and no temporary file stays behind after the failure.
        EXPECT_EQ(dir.Files(), (std::vector<std::string>{"taken"}));
        EXPECT_TRUE(fs::is_directory(dir / "taken" / "full"));
    }
}

// A process killed while it writes leaves the old content or the new, never a torn file.
TEST(StorageTest, KillingAWriterNeverTearsTheFile) {
    TempDir dir;
    const fs::path file = dir / "save";
    const std::string first(20000, 'a');
    const std::string second = "b";
    // Written before the first fork, so that even a child killed before its first write leaves a
    // complete file to read.
    ASSERT_TRUE(Storage::WriteAtomic(file, first));
    for (int attempt = 0; attempt < 6; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run on into the rest of the test; the
            // signal ends it. Even rounds write the one-byte text and odd rounds the 20000-byte
            // one, so a mix of both would show by its size or content.
            for (int i = 0;; ++i) Storage::WriteAtomic(file, i % 2 ? first : second);
        }
        // The wait grows from 1000 to 8500 microseconds over the six attempts, so the kills land
        // at different points of the child's work.
        usleep(1000 + attempt * 1500);
        kill(child, SIGKILL);
        // Waiting until the child has ended keeps its last write from racing with the read below,
        // and leaves no zombie process.
        waitpid(child, nullptr, 0);
        const std::string text = dir.Read("save");
        EXPECT_TRUE(text == first || text == second) << "after kill " << attempt << ": " << text.size() << " bytes";
    }
}

// What a save killed before its rename leaves goes at the next start; nothing else does, not
// even a file of a similar name.
TEST(StorageTest, StaleTemporaryFilesOfAnInterruptedSaveAreRemoved) {
    TempDir dir;
    struct Case {
        std::string name;
        bool removed;
    };
    // A name is removed when it has a leading dot, some name, ".tmp-" and then digits up to its
    // end. So "12a", "12.bak" and an empty number stay, as does ".tmp-12", which has no name
    // before the marker.
    const std::vector<Case> cases = {
        {".CliffSaveFile.tmp-4242", true},
        {".preferences.json.tmp-1", true},
        {".preferences.json.corrupt-20260101-120000.tmp-77", true},
        {"CliffSaveFile", false},
        {"preferences.json", false},
        {"CliffSaveFile.tmp-4242", false},
        {".CliffSaveFile.tmp-", false},
        {".CliffSaveFile.tmp-12a", false},
        {".CliffSaveFile.tmp-12.bak", false},
        {".tmp-12", false},
        {".CliffSaveFile.tmp-" + std::to_string(::getpid()), false},  // this process's own
        {"notes.txt", false},
    };
    for (const Case& c : cases) dir.Write(c.name, "x");
    // Both names fit the pattern with a number at the end, so they stay because of their kind: a
    // directory and a symbolic link are not regular files.
    fs::create_directory(dir / ".folder.tmp-5");
    fs::create_symlink(dir / "notes.txt", dir / ".link.tmp-6");

    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.removed) expected.push_back(c.name);
    // The vectors are compared element by element, so the expected names are put in the sorted
    // order in which the removed ones are reported.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Storage::RemoveStaleTemporaries(dir.Path()), expected);
    for (const Case& c : cases) EXPECT_EQ(dir.Exists(c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir / ".folder.tmp-5"));
    EXPECT_TRUE(fs::is_symlink(dir / ".link.tmp-6"));
    // A directory that does not exist gives an empty list and no exception.
    EXPECT_TRUE(Storage::RemoveStaleTemporaries(dir / "missing").empty());
}

TEST(StorageTest, SetAsideRenamesWithATimeStampAndNeverOverwrites) {
    TempDir dir;
    // Eight digits, six digits and an optional counter must follow "save.corrupt-", and
    // regex_match demands that the whole name fits.
    const std::regex named(R"(save\.corrupt-\d{8}-\d{6}(-\d+)?)");
    dir.Write("save", "first");
    const auto firstAside = Storage::SetAside(dir / "save");
    // The first call has moved "save" away, so this makes a new file under the old name, and both
    // copies must survive side by side.
    dir.Write("save", "second");
    const auto secondAside = Storage::SetAside(dir / "save");
    ASSERT_TRUE(firstAside && secondAside);
    EXPECT_TRUE(std::regex_match(firstAside->filename().string(), named)) << *firstAside;
    EXPECT_TRUE(std::regex_match(secondAside->filename().string(), named)) << *secondAside;
    EXPECT_NE(*firstAside, *secondAside);
    // Within one second the second copy takes the first's name with a counter.
    if (secondAside->string().rfind(firstAside->string(), 0) == 0) {
        // The first copy carries no number, so counting starts at 2. If the clock moves on to the
        // next second between the two calls, the stamps differ and this check is passed over.
        EXPECT_EQ(*secondAside, firstAside->string() + "-2");
    }
    EXPECT_EQ(dir.Read(firstAside->filename().string()), "first");
    EXPECT_EQ(dir.Read(secondAside->filename().string()), "second");
    EXPECT_FALSE(dir.Exists("save"));

    std::string error;
    // A failed rename gives an empty result and puts the reason into the error text.
    EXPECT_FALSE(Storage::SetAside(dir / "missing", &error));
    EXPECT_NE(error.find("Could not rename file '" + (dir / "missing").string()), std::string::npos) << error;
}

TEST(StorageTest, TheDataDirectoryIsMadeWhenNeeded) {
    TempDir dir;
    dir.Write("file", "x");
    struct Case {
        fs::path directory;
        bool made;
    };
    // Missing parents are created along with the directory, and one that already exists counts as
    // success. A regular file at the path or above it makes the call fail, with the path named in
    // the error.
    for (const Case& c : {Case{dir / "a" / "b" / "c", true}, Case{dir.Path(), true}, Case{dir / "file", false},
                          Case{dir / "file" / "below", false}}) {
        SCOPED_TRACE(c.directory.string());
        const Storage storage(c.directory);
        std::string error;
        EXPECT_EQ(storage.EnsureDataDirectory(&error), c.made);
        EXPECT_EQ(fs::is_directory(c.directory), c.made);
        EXPECT_EQ(error.empty(), c.made) << error;
        if (!c.made) {
            EXPECT_NE(error.find(c.directory.string()), std::string::npos) << error;
        }
    }
}

// The log's place follows XDG_STATE_HOME by the same rules, and a place that cannot be made
// is passed over for the next with a note that names it and the reason.
TEST(StorageTest, TheStateDirectoryAndTheFallbackWhenHomeIsUnwritable) {
    TempDir dir;
    const char* oldState = std::getenv("XDG_STATE_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, since changing the environment may invalidate the pointers
    // getenv returned. Afterwards the pointers serve only to tell whether the variable was set.
    const std::string keptState = oldState ? oldState : "";
    const std::string keptHome = oldHome ? oldHome : "";
    struct Case {
        const char* state;  // nullptr: unset
        std::vector<fs::path> candidates;
    };
    // The order is the order of preference: XDG_STATE_HOME if it is an absolute path, then the
    // place under HOME, then a folder in the working directory. An empty or relative value drops
    // the first candidate and leaves the other two.
    const std::vector<Case> cases = {
        {"/state", {"/state/slimelane", "/home/p/.local/state/slimelane", fs::current_path() / "slimelane-data"}},
        {"", {"/home/p/.local/state/slimelane", fs::current_path() / "slimelane-data"}},
        {"relative/state", {"/home/p/.local/state/slimelane", fs::current_path() / "slimelane-data"}},
    };
    setenv("HOME", "/home/p", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state ? c.state : "unset");
        c.state ? setenv("XDG_STATE_HOME", c.state, 1) : unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(Storage::StateDirectoryCandidates(), c.candidates);
    }
    // A variable that was unset before is unset again, not left as an empty string. The loop uses
    // EXPECT, which does not return on failure, so these lines are reached even after a mismatch.
    oldState ? setenv("XDG_STATE_HOME", keptState.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    oldHome ? setenv("HOME", keptHome.c_str(), 1) : unsetenv("HOME");

    // A home whose .local is a file (no directory can be made under it, even for root).
    dir.Write("home-local", "x");
    const fs::path blocked = dir / "home-local" / "share" / "slimelane";
    const fs::path fallback = dir / "fallback";
    std::vector<std::string> notes;
    // The first candidate that can be made wins, and being chosen also creates it, as the
    // directory check below confirms.
    EXPECT_EQ(Storage::ChooseDirectory({blocked, fallback}, notes), fallback);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("cannot use the directory '" + blocked.string() + "' ("), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("trying '" + fallback.string() + "' instead"), std::string::npos) << notes[0];
    EXPECT_TRUE(fs::is_directory(fallback));

    // Emptied so that the next check sees the notes of this call alone. With a usable place in
    // front, the blocked one behind it is not mentioned.
    notes.clear();
    EXPECT_EQ(Storage::ChooseDirectory({fallback, blocked}, notes), fallback);
    EXPECT_TRUE(notes.empty());
    // With no candidate left, the last one is returned although it cannot be made. The caller gets
    // a path in any case and learns of the trouble from the note.
    EXPECT_EQ(Storage::ChooseDirectory({blocked}, notes), blocked);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("no other place is left"), std::string::npos) << notes[0];
}

TEST(StorageTest, TheDefaultDataDirectoryFollowsTheUsersSettings) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied for the same reason as in the test above: they must outlive the setenv
    // calls in the loop.
    const std::string keptXdg = oldXdg ? oldXdg : "";
    const std::string keptHome = oldHome ? oldHome : "";
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        fs::path expected;
    };
    // An absolute XDG_DATA_HOME wins over HOME and gets "slimelane" appended, so "/data" gives
    // "/data/slimelane". Otherwise HOME is extended by ".local/share/slimelane", and with neither
    // usable the folder lies in the working directory.
    const std::vector<Case> cases = {
        {"/data", "/home/p", "/data/slimelane"},
        {"", "/home/p", "/home/p/.local/share/slimelane"},
        {nullptr, "/home/p", "/home/p/.local/share/slimelane"},
        {nullptr, nullptr, fs::current_path() / "slimelane-data"},
        // A relative XDG path is ignored, as the XDG rules say.
        {"data", "/home/p", "/home/p/.local/share/slimelane"},
        {"./data", nullptr, fs::current_path() / "slimelane-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        // The last argument makes setenv overwrite a value left by the case before; unsetting
        // covers the null entries, as setenv needs a real string.
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(Storage::DefaultDataDirectory(), c.expected);
    }
    // Puts the environment back, unset variables included, because later tests in the same process
    // see it too.
    oldXdg ? setenv("XDG_DATA_HOME", keptXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", keptHome.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
