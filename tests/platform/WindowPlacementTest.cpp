// The window's stored place: what is read back from the preferences (broken values ignored or
// clamped, each with a reason), and how it is fitted to the displays there are now (a display
// gone, several displays, a window larger than its display, positions far off the desktop).
#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

// Checks the path a window's place takes: Store and Peek carry it through the preferences file,
// Read lays the stored table over given defaults, and Fit moves or shrinks the result to suit a
// list of displays. Reading and fitting are tested with tables of cases that touch no file, built
// from the small helpers here. Read and Fit append their messages to a list the caller hands in,
// so each case starts with a fresh one. The last two tests use real files in a temporary
// directory.
Preferences::Value Whole(int32_t value) { return {true, value, static_cast<double>(value)}; }
// The false flag marks a value that is not whole, so only the double carries it: 1200.5 becomes
// {false, 0, 1200.5}.
Preferences::Value Number(double value) { return {false, 0, value}; }

WindowState Window(int width, int height, int x, int y, bool fullscreen = false) {
    return {width, height, true, x, y, fullscreen};
}
// Keeps x and y at 0 while hasPosition is false, so switching hasPosition on later gives a window
// at 0,0.
WindowState Unplaced(int width, int height, bool fullscreen = false) { return {width, height, false, 0, 0, fullscreen}; }

// Puts a state into words for failure messages, such as "1200x700 at -40,60 fullscreen".
std::string Describe(const WindowState& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) +
           (s.hasPosition ? " at " + std::to_string(s.x) + "," + std::to_string(s.y) : " unplaced") +
           (s.fullscreen ? " fullscreen" : "");
}

// Width and height stand or fall together, and so do x and y: if one of a pair is missing or
// refused, both come from the defaults, and the problem names the key at fault. A problem in one
// setting must not stop the read.
TEST(WindowPlacementTest, StoredValuesAreReadOverTheDefaultsAndBrokenOnesAreLeftOut) {
    const WindowState defaults = Unplaced(1600, 740);
    struct Case {
        const char* what;
        Preferences::Table stored;
        WindowState expected;
        const char* problemNames;  // a key the problem line names; nullptr: no problem
    };
    // The width limits show at the edges: 16384 is taken, 16385 brings back the whole default size
    // of 1600x740, and 10 is raised to 320 with the height of 700 kept. Raising also counts as a
    // problem. Positions have no limits at this stage, because pulling a window back into view is
    // left to Fit.
    const std::vector<Case> cases = {
        {"nothing stored", {}, defaults, nullptr},
        {"a whole state",
         {{"WindowWidth", Whole(1200)}, {"WindowHeight", Whole(700)}, {"WindowX", Whole(-40)}, {"WindowY", Whole(60)},
          {"WindowFullscreen", Whole(1)}},
         Window(1200, 700, -40, 60, true), nullptr},
        {"a negative width", {{"WindowWidth", Whole(-1200)}, {"WindowHeight", Whole(700)}}, defaults, "WindowWidth"},
        {"a zero height", {{"WindowWidth", Whole(1200)}, {"WindowHeight", Whole(0)}}, defaults, "WindowHeight"},
        {"a huge width", {{"WindowWidth", Whole(INT32_MAX)}, {"WindowHeight", Whole(700)}}, defaults, "WindowWidth"},
        {"a width past the largest window", {{"WindowWidth", Whole(16385)}, {"WindowHeight", Whole(700)}}, defaults,
         "WindowWidth"},
        {"the largest window", {{"WindowWidth", Whole(16384)}, {"WindowHeight", Whole(16384)}}, Unplaced(16384, 16384),
         nullptr},
        {"a fraction", {{"WindowWidth", Number(1200.5)}, {"WindowHeight", Whole(700)}}, defaults, "WindowWidth"},
        {"a width without a height", {{"WindowWidth", Whole(1200)}}, defaults, "WindowHeight"},
        {"a tiny window is raised to the smallest", {{"WindowWidth", Whole(10)}, {"WindowHeight", Whole(700)}},
         Unplaced(320, 700), "WindowWidth"},
        {"an x without a y", {{"WindowX", Whole(100)}}, defaults, "WindowY"},
        {"a position far off the desktop is read as it is", {{"WindowX", Whole(INT32_MAX)}, {"WindowY", Whole(INT32_MIN)}},
         WindowState{1600, 740, true, INT32_MAX, INT32_MIN, false}, nullptr},
        {"a fullscreen flag of 2", {{"WindowFullscreen", Whole(2)}}, defaults, "WindowFullscreen"},
        {"a fullscreen flag of 0.5", {{"WindowFullscreen", Number(0.5)}}, defaults, "WindowFullscreen"},
        {"other preferences around", {{"SwipeBuffer", Whole(0)}, {"WindowFullscreen", Whole(1)}},
         Unplaced(1600, 740, true), nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const WindowState read = WindowPlacement::Read(c.stored, defaults, problems);
        EXPECT_EQ(read, c.expected) << c.what << ": read " << Describe(read);
        if (!c.problemNames) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems.front());
        } else {
            // Exactly one problem per broken case, even when a whole pair is dropped. The
            // assertion also ends the test before front() could be called on an empty list.
            ASSERT_EQ(problems.size(), 1u) << c.what;
            EXPECT_NE(problems.front().find(c.problemNames), std::string::npos) << c.what << ": " << problems.front();
        }
    }
}

TEST(WindowPlacementTest, AStoredWindowIsFittedToTheDisplaysThereAreNow) {
    // The two displays share the edge at x = 1920 but differ in height, so a window moved from one
    // to the other may also have to shrink.
    const WindowRect hd{0, 0, 1920, 1080};
    const WindowRect right{1920, 0, 1280, 1024};  // a second display to the right of the first
    struct Case {
        const char* what;
        std::vector<WindowRect> displays;
        WindowState wanted;
        // True keeps the wanted size even where it exceeds the display, so only the position may
        // change.
        bool keepSize;
        WindowState expected;
        bool noted;  // the change is told in a note
    };
    // Centring halves the spare room: (1920 - 1600) / 2 = 160 and (1080 - 740) / 2 = 170. A window
    // 1000 wide at x = 1800 has 120 columns on the first display and 880 on the second, so it
    // moves to 1920. Shrinking uses the tighter ratio: 3000x1400 takes 1920 / 3000 = 0.64, giving
    // 1920x896. On the 300x200 display the shape alone would give a height of 139, but 180 is
    // expected. The furthest valid corner is display size less window size, 1920 - 1600 = 320 and
    // 1080 - 740 = 340.
    const std::vector<Case> cases = {
        {"a window inside its display stays", {hd}, Window(1600, 740, 40, 60), false, Window(1600, 740, 40, 60), false},
        {"fullscreen is kept", {hd}, Window(1600, 740, 40, 60, true), false, Window(1600, 740, 40, 60, true), false},
        {"no position: centred on the first display", {hd, right}, Unplaced(1600, 740), false,
         Window(1600, 740, 160, 170), false},
        {"off every display: centred on the first one", {hd}, Window(1600, 740, 5000, 5000), false,
         Window(1600, 740, 160, 170), true},
        {"its display is gone: onto the first one", {hd}, Window(1200, 700, 2000, 100, true), false,
         Window(1200, 700, 360, 190, true), true},
        {"on the second display it stays there", {hd, right}, Window(1200, 700, 2000, 100), false,
         Window(1200, 700, 2000, 100), false},
        {"across two displays: the one it covers most", {hd, right}, Window(1000, 600, 1800, 100), false,
         Window(1000, 600, 1920, 100), true},
        {"larger than its display: shrinks keeping its shape", {hd}, Window(3000, 1400, 0, 0), false,
         Window(1920, 896, 0, 0), true},
        {"larger than the second display: shrinks to it", {hd, right}, Window(2340, 1080, 1950, 0), false,
         Window(1280, 591, 1920, 0), true},
        {"a display smaller than the smallest window is filled", {{0, 0, 300, 200}}, Window(1600, 740, 0, 0), false,
         Window(300, 180, 0, 0), true},
        {"past the bottom-right edge: moved back in", {hd}, Window(1600, 740, 1000, 600), false,
         Window(1600, 740, 320, 340), true},
        {"past the top-left edge: moved back in", {hd}, Window(1600, 740, -100, -50), false, Window(1600, 740, 0, 0),
         true},
        {"under a panel: below it", {{0, 32, 1920, 1048}}, Window(1600, 740, 100, 0), false, Window(1600, 740, 100, 32),
         true},
        {"a position at the end of the integers does not wrap", {hd}, Window(1600, 740, INT32_MAX, INT32_MAX), false,
         Window(1600, 740, 160, 170), true},
        {"a position at the start of the integers does not wrap", {hd}, Window(16384, 16384, INT32_MIN, INT32_MIN),
         false, Window(1080, 1080, 420, 0), true},
        {"a size asked for is kept, its corner on the display", {hd}, Window(2340, 1080, 500, 0), true,
         Window(2340, 1080, 0, 0), true},
        {"a display of no area is passed over", {{0, 0, 0, 0}, hd}, Window(1600, 740, 40, 60), false,
         Window(1600, 740, 40, 60), false},
        {"no display known: kept as it is", {}, Window(1600, 740, 9000, 9000), false, Window(1600, 740, 9000, 9000),
         false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> notes;
        const WindowState fitted = WindowPlacement::Fit(c.wanted, c.displays, c.keepSize, notes);
        EXPECT_EQ(fitted, c.expected) << c.what << ": fitted " << Describe(fitted);
        // A note is due when a stored position or size had to change, but not when a window
        // without a position is centred. The message checks for an empty list because a missing
        // note is one of the ways this can fail.
        EXPECT_EQ(!notes.empty(), c.noted) << c.what << (notes.empty() ? "" : ": " + notes.front());
    }
}

// Goes the whole way through the file with one state that has a position and one that has none,
// since the absence of a position must survive too. The negative x stands for a display left of
// the first.
TEST(WindowPlacementTest, AStoredStateReadsBackFromThePreferencesFile) {
    TempDir dir;
    const std::filesystem::path file = dir / "preferences.json";
    for (const WindowState& state : {Window(1200, 700, -1920, 40, true), Unplaced(1080, 1920)}) {
        Preferences preferences(file);
        preferences.SetInt("SwipeBuffer", 0);
        WindowPlacement::Store(preferences, state);
        // Peek reads the file and not this object, so the values must be on disk before the checks
        // below mean anything.
        ASSERT_TRUE(preferences.Flush());
        const Preferences::Table stored = Preferences::Peek(file);
        EXPECT_TRUE(WindowPlacement::HasStored(stored));
        EXPECT_TRUE(WindowPlacement::Holds(stored, state));
        // Only hasPosition differs from what was stored, so Holds has to compare the flag as well
        // as the numbers.
        WindowState moved = state;
        moved.hasPosition = !state.hasPosition;
        EXPECT_FALSE(WindowPlacement::Holds(stored, moved)) << "with and without a position";
        std::vector<std::string> problems;
        EXPECT_EQ(WindowPlacement::Read(stored, Unplaced(1600, 740), problems), state) << Describe(state);
        EXPECT_TRUE(problems.empty());
        // The second state has no position, so it should not be written over a file that holds the
        // first one's.
        std::filesystem::remove(file);
    }
}

// Peek only looks: a file it cannot parse gives an empty table and is neither renamed nor removed.
TEST(WindowPlacementTest, PeekingABrokenFileLeavesItWhereItIs) {
    TempDir dir;
    dir.Write("preferences.json", "{\"WindowWidth\": 1200, \"WindowHeight\": ");
    EXPECT_TRUE(Preferences::Peek(dir / "preferences.json").empty());
    // Comparing the whole listing also shows that no copy was put beside the file.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"preferences.json"});
    // This text parses, but one value has the wrong type. Only that key is dropped, and the good
    // height is still returned.
    dir.Write("preferences.json", "{\"WindowWidth\": \"wide\", \"WindowHeight\": 700}");
    const Preferences::Table stored = Preferences::Peek(dir / "preferences.json");
    EXPECT_EQ(stored.count("WindowWidth"), 0u);
    EXPECT_EQ(stored.count("WindowHeight"), 1u);
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"preferences.json"});
    EXPECT_TRUE(Preferences::Peek(dir / "missing.json").empty());
}

}  // namespace
