/*
 * Turns the command line into an Options value, or into an exit code and a text to print. The
 * validators at the top check a text and word its refusal; CLI11 runs them during the parse and
 * then fills the fields bound to the options. ParseNumber and ParseSize are the readers behind
 * those checks. What one option implies for another is settled after the whole line has parsed, so
 * the exclusions see the options as typed.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "platform/AssetLocator.h"

namespace {

// With the stream's default of six digits, 1000000 would appear in a message as 1e+06.
std::string Shown(double value) {
    std::ostringstream out;
    out << std::setprecision(15) << value;
    return out.str();
}

// A number option from `min` to `max`, refused with a message that says so in plain words.
CLI::Validator Bounded(const char* what, double min, double max) {
    // An empty string tells CLI11 that the text passed; any other is the refusal, here "expected a
    // time scale from 0 to 100, got '200'" for --time-scale 200. The number read is dropped, as
    // CLI11 converts the text itself. Only the pointer `what` is copied, so it must outlive the
    // parse, as a string literal does.
    return CLI::Validator(
        [=](std::string& text) {
            double value = 0;
            if (Options::ParseNumber(text, min, max, value)) return std::string();
            return "expected " + std::string(what) + " from " + Shown(min) + " to " + Shown(max) + ", got '" + text +
                   "'";
        },
        "NUMBER");
}

// The seed: a whole number from 0 to 18446744073709551615, digits only (no sign, no blank).
CLI::Validator SeedValidator() {
    return CLI::Validator(
        [](std::string& text) {
            uint64_t value = 0;
            // Overflow shows in `error` alone: 18446744073709551616 is all digits and consumed to
            // its end, yet comes back as out of range.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            if (digits && error == std::errc() && end == text.data() + text.size()) return std::string();
            return "expected a whole number from 0 to 18446744073709551615, got '" + text + "'";
        },
        "N");
}

// A name or a path that must not be empty ("--screenshot ''" would otherwise be ignored).
CLI::Validator NotEmpty(const char* what) {
    return CLI::Validator(
        [=](std::string& text) { return text.empty() ? "expected " + std::string(what) + ", got ''" : std::string(); },
        "TEXT");
}

// Where the pages --help names are: the installed documentation folder beside the
// executable (<prefix>/share/doc/slimelane), or docs/ of the source tree for a build folder.
std::string DocumentationFolder() {
    const std::filesystem::path executable = AssetLocator::ExecutablePath();
    if (!executable.empty()) {
        const std::filesystem::path installed =
            (executable.parent_path() / ".." / "share" / "doc" / "slimelane").lexically_normal();
        // The error_code overload returns false where the other would throw, so a folder that
        // cannot be read only changes the help text. Parse calls this function at each start, not
        // just for --help.
        std::error_code error;
        if (std::filesystem::is_directory(installed, error)) return installed.string();
    }
    return "docs/ of the source tree";
}

}  // namespace

// Reads the whole text or refuses it, and writes `value` only on success. from_chars takes no
// leading plus, so one is skipped first; a plus alone leaves nothing to read and is refused.
bool Options::ParseNumber(const std::string& text, double min, double max, double& value) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (*begin == '+') ++begin;
    double read = 0;
    const auto result = std::from_chars(begin, end, read, std::chars_format::general);
    // Each test catches other texts: 1e999 sets `ec`, 0x10 stops at the x and leaves characters
    // over, and from_chars reads inf and nan without an error, so they need isfinite. NaN would
    // also slip past both comparisons, which are false for it.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(read) || read < min || read > max) return false;
    value = read;
    return true;
}

// Splits at the first x: 2340x1080 parts at index 4. In 1x2x3 the second part is 2x3, whose
// reading stops before its end, so the text is refused.
bool Options::ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    const auto number = [](const char* first, const char* last, int& value) {
        const auto [end, error] = std::from_chars(first, last, value);
        return error == std::errc() && end == last && value >= 1 && value <= 16384;
    };
    int w = 0, h = 0;
    // Both sides are read into locals, so a good width with a bad height leaves the caller's pair
    // as it was.
    if (!number(text.data(), text.data() + x, w) || !number(text.data() + x + 1, text.data() + text.size(), h))
        return false;
    width = w;
    height = h;
    return true;
}

std::optional<Options> Options::Parse(int argc, const char* const* argv, int& exitCode, std::string& output) {
    Options options;
    CLI::App app{"Slime Lane: merge blocks, repair traps, save the slimes.", "slimelane"};
    app.footer(
        "Keys: arrows or WASD swipe the board; Esc pauses, closes a popup, goes back; F11 fullscreen; on the\n"
        "title and in popups Tab / Shift+Tab and the arrows move the focus ring, Enter or Space presses.\n"
        "Gamepad: d-pad or left stick swipe and move the focus, A presses, B goes back, Start pauses\n"
        "(docs/controls.md; a QA script drives one with 'pad', docs/qa-script.md).");
    app.set_version_flag("--version", std::string("slimelane ") + SLIMELANE_VERSION);
    const std::string docs = DocumentationFolder();
    app.footer("Keys: arrows or WASD swipe the board, Space or Enter shakes a frozen board, Esc pauses or goes back,\n"
               "F11 toggles fullscreen.\n"
               "The assets are looked for in --assets, $SLIMELANE_ASSETS, ../share/slimelane beside the executable,\n"
               "then a build folder's source tree.\n"
               "The manual: man 6 slimelane. The QA-script language (qa-script.md), replays (replays.md) and the\n"
               "README are in " + docs + ".");
    app.add_flag("--headless", options.headless, "Run without a window or a sound card");
    app.add_option("--seed", options.seed, "Seed of the random source (same seed, same run)")->check(SeedValidator());
    app.add_option("--data-dir", options.dataDir, "Writable data directory (save file, preferences, log)")
        ->check(NotEmpty("a directory"));
    app.add_option("--assets", options.assetDir, "Asset folder to read instead of the installed one (also $SLIMELANE_ASSETS)")
        ->check(NotEmpty("a directory"));
    app.add_option("--scene", options.scene, "Start in this scene instead of the start-up scene (Startup, Title, Game)")
        ->check(NotEmpty("a scene name"));
    app.add_option("--seconds", options.seconds,
                   "Quit after this many seconds of real (headless: simulated) time, at most 1000000")
        ->check(Bounded("seconds", 0, MAX_SECONDS));
    app.add_option("--time-scale", options.timeScale, "Initial time scale, from 0 to 100")
        ->check(Bounded("a time scale", 0, MAX_TIME_SCALE));
    app.add_option("--script", options.script, "Run a QA script (the language: qa-script.md, see below); implies --headless")
        ->check(CLI::ExistingFile);
    app.add_option("--record", options.record,
                   "Write the replay of the run (window, headless or script) to this file (replays.md, see below)")
        ->check(NotEmpty("a file name"));
    // The replay holds the seed, the first scene and the play settings; a run it plays back
    // is its own, so the options that would make another one are refused beside it.
    app.add_option("--replay", options.replay,
                   "Play a replay back headless at full speed and print the final state dump; implies --headless")
        ->check(CLI::ExistingFile)
        ->excludes("--script")
        ->excludes("--record")
        ->excludes("--seed")
        ->excludes("--scene")
        ->excludes("--time-scale")
        ->excludes("--seconds");
    app.add_flag("--fullscreen", options.fullscreen,
                 "Start the window in fullscreen (F11 toggles it), whatever the last session left");
    app.add_flag("--mute", options.mute, "Play no sound (no sound device is opened)");
    auto* screenshot = app.add_option("--screenshot", options.screenshot,
                                      "Draw a frame offscreen (no display needed), write it as PNG and quit");
    screenshot->check(NotEmpty("a file name"));
    app.add_option("--at", options.at, "Game seconds at which --screenshot is taken (default 0.5, at most 1000000)")
        ->check(Bounded("seconds", 0, MAX_SECONDS))
        ->needs(screenshot);
    // The window's ways into a recorded run: the one the title would offer to continue, or any
    // replay to watch.
    app.add_flag("--continue", options.continueRun,
                 "Continue the run the last session left unfinished, as the title's Continue does (the window)")
        ->excludes("--headless")
        ->excludes("--script")
        ->excludes("--replay")
        ->excludes("--scene")
        ->excludes("--screenshot");
    // excludes looks its option up by name at once and throws when it is not there, so an option
    // must be added after those it names. The bar works both ways, whichever is typed first.
    app.add_option("--watch", options.watch,
                   "Watch a replay in the window: Space pauses, 1-4 pick x1/x2/x4/x8, . steps, Esc leaves")
        ->check(CLI::ExistingFile)
        ->excludes("--headless")
        ->excludes("--script")
        ->excludes("--replay")
        ->excludes("--record")
        ->excludes("--continue")
        ->excludes("--seed")
        ->excludes("--scene")
        ->excludes("--screenshot");
    // An absent --renderer leaves the field empty, which is not the same as auto: empty leaves the
    // choice to the preference.
    app.add_option("--renderer", options.renderer,
                   "The window's renderer: auto (the default: accelerated unless the OpenGL driver rasterises "
                   "in software, as llvmpipe does), software or accelerated; overrides the preference Renderer")
        ->check(CLI::IsMember({"auto", "software", "accelerated"}));
    app.add_flag("--verbose", options.verbose,
                 "The log file also takes the lines that come often (the play time each second, each wave's end)");
    app.add_flag("--startup-report", options.startupReport,
                 "Print how long the start took, phase by phase, as one JSON line once the first frame is "
                 "presented (headless: stepped), then quit")
        ->excludes("--script")
        ->excludes("--replay")
        ->excludes("--screenshot")
        ->excludes("--watch")
        ->excludes("--continue");
    // Holds the raw text, since one option fills two integers. CLI11 keeps a reference to it, so
    // it must live until the parse is done.
    std::string windowSize;
    app.add_option("--window", windowSize, "Window (and screenshot) size in pixels, WxH, e.g. 2340x1080; the window otherwise opens as the last session left it")
        ->check(CLI::Validator(
            [](std::string& value) {
                int w = 0, h = 0;
                return ParseSize(value, w, h) ? std::string() : "expected WxH with sides 1..16384, e.g. 1920x1080";
            },
            "WxH"));

    try {
        // --help and --version also leave through this exception, as ParseErrors whose exit code
        // is 0.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        exitCode = app.exit(e, out, err);
        output = out.str() + err.str();
        // CLI11 has its own codes for the kinds of error; here they all become 2 and the text from
        // exit is replaced. With code 0 that text is kept whole.
        if (exitCode != 0) {
            // A usage error is one line, named like every other refusal of the game, so a
            // launcher or a test reads it as the start's one reason.
            exitCode = 2;
            std::string reason = e.what();
            if (const auto end = reason.find('\n'); end != std::string::npos) reason.erase(end);
            output = "slimelane: " + reason + " (see --help)\n";
        }
        return std::nullopt;
    }
    // The value cannot show this, as --seed 0 equals the default.
    options.seedGiven = app.count("--seed") > 0;
    // Set after the parse, so the exclusions of --headless do not see it; --continue and --watch
    // therefore have to name --script and --replay as well.
    if (!options.script.empty() || !options.replay.empty()) options.headless = true;
    if (!windowSize.empty()) {
        // The validator has accepted this same text, so the result needs no check. windowGiven
        // tells a typed 1600x740 from the default of the same size.
        ParseSize(windowSize, options.windowWidth, options.windowHeight);
        options.windowGiven = true;
    }
    return options;
}
