// The command line: numbers past their documented range, non-numbers, a negative or blank
// seed and blank names are usage errors (exit 2) with a message a person can read; values in
// range are taken as given.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

// What one call of Options::Parse gave: no options means the program is to end with exitCode and
// show output. The code starts at 0, so a 2 read by a test was set by the parser.
struct Parsed {
    std::optional<Options> options;
    int exitCode = 0;
    std::string output;
};

// Runs the parser on a command line, with the program name put in front as argv[0]. It has to go
// in before the pointers are taken: inserting moves the strings, and pointers taken earlier would
// no longer fit.
Parsed Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "slimelane");
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    Parsed parsed;
    parsed.options = Options::Parse(static_cast<int>(argv.size()), argv.data(), parsed.exitCode, parsed.output);
    return parsed;
}

TEST(OptionsTest, OutOfRangeAndMalformedValuesAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The values are picked for the ways number reading goes wrong. nan and inf read as
    // floating-point values yet lie in no range, 0x10 is hexadecimal for 16, and 1e39 is past the
    // largest float. For the seed, 18446744073709551616 is 2^64, one past the largest 64-bit
    // value, and -1 would wrap round to that largest value if it were read as unsigned.
    const Case cases[] = {
        {{"--seconds", "nan"}, "--seconds: expected seconds from 0 to 1000000, got 'nan'"},
        {{"--seconds", "inf"}, "--seconds: expected seconds from 0 to 1000000, got 'inf'"},
        {{"--seconds", "-1"}, "--seconds: expected seconds from 0 to 1000000, got '-1'"},
        {{"--seconds", "1e30"}, "--seconds: expected seconds from 0 to 1000000, got '1e30'"},
        {{"--seconds", "0x10"}, "--seconds: expected seconds from 0 to 1000000, got '0x10'"},
        {{"--seconds", ""}, "--seconds: expected seconds from 0 to 1000000, got ''"},
        {{"--screenshot", "x.png", "--at", "nan"}, "--at: expected seconds from 0 to 1000000, got 'nan'"},
        {{"--screenshot", "x.png", "--at", "1e30"}, "--at: expected seconds from 0 to 1000000, got '1e30'"},
        {{"--time-scale", "nan"}, "--time-scale: expected a time scale from 0 to 100, got 'nan'"},
        {{"--time-scale", "1e39"}, "--time-scale: expected a time scale from 0 to 100, got '1e39'"},
        {{"--time-scale", "101"}, "--time-scale: expected a time scale from 0 to 100, got '101'"},
        {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"--seed", ""}, "--seed: expected a whole number from 0 to 18446744073709551615, got ''"},
        {{"--seed", "18446744073709551616"},
         "--seed: expected a whole number from 0 to 18446744073709551615, got '18446744073709551616'"},
        {{"--seed", "1.5"}, "--seed: expected a whole number from 0 to 18446744073709551615, got '1.5'"},
        {{"--screenshot", ""}, "--screenshot: expected a file name, got ''"},
        {{"--scene", ""}, "--scene: expected a scene name, got ''"},
        {{"--data-dir", ""}, "--data-dir: expected a directory, got ''"},
        {{"--assets", ""}, "--assets: expected a directory, got ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " '" + c.args.back() + "'");
        const Parsed parsed = Parse(c.args);
        EXPECT_FALSE(parsed.options.has_value());
        EXPECT_EQ(parsed.exitCode, 2);
        // Searches instead of comparing, since the message comes with the program's name in front.
        EXPECT_NE(parsed.output.find(c.message), std::string::npos) << parsed.output;
        // Room for one message with its value, but not for a page of usage text.
        EXPECT_LT(parsed.output.size(), 200u) << parsed.output;
    }
}

TEST(OptionsTest, AUsageErrorIsOneLineNamedLikeEveryRefusal) {
    // The cases cover a bad value, one joined to its option with '=', an unknown option, a word
    // that belongs to no option, a missing value and a file that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {"--seconds", "nan"}, {"--window", "garbage"}, {"--headless=nan"}, {"--garbage"},
        {"stray"},           {"--seconds"},           {"--script", "no-such-file.qa"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        const Parsed parsed = Parse(args);
        EXPECT_FALSE(parsed.options.has_value());
        EXPECT_EQ(parsed.exitCode, 2);
        // rfind from position 0 can match at the start alone, so this means that the output begins
        // with the prefix.
        EXPECT_EQ(parsed.output.rfind("slimelane: ", 0), 0u) << parsed.output;
        EXPECT_EQ(std::count(parsed.output.begin(), parsed.output.end(), '\n'), 1) << parsed.output;
        EXPECT_EQ(parsed.output.back(), '\n');
        // Cuts '--headless=nan' to '--headless'. Without a '=', find gives npos and substr keeps
        // the whole word.
        const std::string named = args.front().substr(0, args.front().find('='));
        EXPECT_NE(parsed.output.find(named), std::string::npos) << parsed.output;
    }
}

TEST(OptionsTest, HelpAndVersionAreNoErrors) {
    const Parsed parsed = Parse({"--version"});
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.exitCode, 0);
    EXPECT_EQ(parsed.output.rfind("slimelane ", 0), 0u) << parsed.output;
}

TEST(OptionsTest, ValuesInRangeAreTakenAsGiven) {
    // The limits themselves are allowed: 1e6 seconds, a scale of 100 and 2^64 - 1 as the seed. A
    // leading plus sign is read too.
    const Parsed parsed = Parse({"--seconds", "1e6", "--time-scale", "100", "--seed", "18446744073709551615",
                                 "--screenshot", "x.png", "--at", "+0.25"});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.output;
    // Exact comparison works because 1e6, 100 and 0.25 have exact binary forms.
    EXPECT_EQ(*parsed.options->seconds, 1e6);
    EXPECT_EQ(*parsed.options->timeScale, 100.0f);
    EXPECT_EQ(parsed.options->seed, 18446744073709551615u);
    EXPECT_TRUE(parsed.options->seedGiven);
    EXPECT_EQ(*parsed.options->at, 0.25);
    EXPECT_EQ(parsed.options->screenshot, "x.png");
}

// A replay holds the start of its run: the options that would start another are refused
// beside it, and it plays headless.
TEST(OptionsTest, AReplayPlaysHeadlessAndRefusesTheOptionsOfAnotherRun) {
    TempDir dir;
    // The file has to exist, as a missing replay is refused further down, but it may be empty:
    // parsing does not reject it for that.
    dir.Write("run.replay", "");
    const std::string replay = (dir / "run.replay").string();
    for (const char* other : {"--seed", "--scene", "--seconds", "--time-scale", "--script", "--record"}) {
        // Gives each option a value it would take by itself, a file that exists for --script and a
        // scene name for --scene, so that the refusal comes from the pairing with --replay.
        const std::string value = std::string(other) == "--script" ? replay : std::string(other) == "--scene" ? "Game" : "1";
        const Parsed parsed = Parse({"--replay", replay, other, value});
        EXPECT_FALSE(parsed.options) << other;
        EXPECT_EQ(parsed.exitCode, 2) << other;
        EXPECT_NE(parsed.output.find("excludes"), std::string::npos) << other << ": " << parsed.output;
    }
    const Parsed played = Parse({"--replay", replay, "--data-dir", dir.Path().string()});
    ASSERT_TRUE(played.options) << played.output;
    // --headless was not given; --replay switches it on.
    EXPECT_TRUE(played.options->headless);
    EXPECT_EQ(played.options->replay, replay);

    const Parsed missing = Parse({"--replay", (dir / "none.replay").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("--replay"), std::string::npos) << missing.output;
    const Parsed blank = Parse({"--record", ""});
    EXPECT_EQ(blank.exitCode, 2);
    EXPECT_NE(blank.output.find("--record: expected a file name"), std::string::npos) << blank.output;
    // The file to record to already exists, and that is no error here.
    const Parsed recorded = Parse({"--headless", "--record", replay});
    ASSERT_TRUE(recorded.options) << recorded.output;
    EXPECT_EQ(recorded.options->record, replay);
}

// Continuing and watching happen in the window: the options of a run without one, or of
// another run, are refused beside them.
TEST(OptionsTest, ContinueAndWatchAreWindowOptionsThatRefuseAnotherRun) {
    TempDir dir;
    dir.Write("run.replay", "");
    const std::string replay = (dir / "run.replay").string();
    const std::vector<std::vector<std::string>> refused = {
        {"--continue", "--headless"},          {"--continue", "--script", replay},
        {"--continue", "--replay", replay},    {"--continue", "--scene", "Game"},
        {"--continue", "--screenshot", "x.png"}, {"--watch", replay, "--headless"},
        {"--watch", replay, "--record", "y"},  {"--watch", replay, "--continue"},
        {"--watch", replay, "--seed", "3"},    {"--watch", replay, "--replay", replay},
    };
    for (const auto& words : refused) {
        const Parsed parsed = Parse(words);
        EXPECT_FALSE(parsed.options) << words[0] << " " << words[1];
        EXPECT_EQ(parsed.exitCode, 2) << words[0] << " " << words[1];
    }
    const Parsed continued = Parse({"--continue", "--seconds", "2"});
    ASSERT_TRUE(continued.options) << continued.output;
    EXPECT_TRUE(continued.options->continueRun);
    EXPECT_FALSE(continued.options->headless);
    const Parsed watched = Parse({"--watch", replay});
    ASSERT_TRUE(watched.options) << watched.output;
    EXPECT_EQ(watched.options->watch, replay);
    // Unlike --replay, --watch with the same file stays in the window.
    EXPECT_FALSE(watched.options->headless);
    // A missing file is refused at parsing, as for --replay.
    EXPECT_EQ(Parse({"--watch", (dir / "none").string()}).exitCode, 2);
}

}  // namespace

namespace {

TEST(OptionsTest, TheRendererAndTheStartUpReport) {
    struct Case {
        std::vector<std::string> args;
        bool parses;
        const char* renderer;
        bool report;
    };
    // An empty renderer in the result means that none was given; given as an empty word it is
    // refused. The report goes with a headless run but not with a screenshot or a replay.
    const Case cases[] = {
        {{}, true, "", false},
        {{"--renderer", "auto"}, true, "auto", false},
        {{"--renderer", "software"}, true, "software", false},
        {{"--renderer", "accelerated", "--startup-report"}, true, "accelerated", true},
        {{"--headless", "--startup-report"}, true, "", true},
        {{"--renderer", "opengl"}, false, "", false},
        {{"--renderer", ""}, false, "", false},
        {{"--startup-report", "--screenshot", "x.png"}, false, "", false},
        {{"--startup-report", "--replay", "/etc/passwd"}, false, "", false},
    };
    for (const Case& c : cases) {
        // The first case has no words, and front() or back() on an empty vector is undefined.
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front() + " " + c.args.back());
        const Parsed parsed = Parse(c.args);
        // ASSERT, because the lines below read the options, which a refused command line does not
        // have.
        ASSERT_EQ(parsed.options.has_value(), c.parses) << parsed.output;
        if (!c.parses) {
            EXPECT_EQ(parsed.exitCode, 2);
            continue;
        }
        EXPECT_EQ(parsed.options->renderer, c.renderer);
        EXPECT_EQ(parsed.options->startupReport, c.report);
    }
}

}  // namespace
