// The command line of the slimelane executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    // The largest values the numeric options take: far past any real run, and small enough that
    // counting fixed frames or scaling time stays exact.
    static constexpr double MAX_SECONDS = 1e6;     // --seconds and --at (about 11.5 days)
    static constexpr double MAX_TIME_SCALE = 100;  // --time-scale

    bool headless = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string assetDir;
    std::string scene;           // empty: the start-up scene
    std::optional<double> seconds;
    std::optional<float> timeScale;
    std::string script;
    std::string record;          // write the replay of the run to this file
    std::string replay;          // play this replay back headless (docs/replays.md)
    bool continueRun = false;    // --continue: restore the run marked to continue (the window)
    std::string watch;           // --watch: play this replay back in the window, with controls
    bool fullscreen = false;     // start the window in desktop fullscreen
    bool mute = false;           // no sound device, even with a window
    std::string screenshot;      // draw one frame offscreen and write it to this PNG file
    std::optional<double> at;    // game seconds at which the screenshot is taken (default 0.5)
    int windowWidth = 1600;      // --window WxH: the window's (or screenshot's) size
    int windowHeight = 740;
    bool windowGiven = false;
    std::string renderer;        // --renderer auto|software|accelerated; empty: the preference's
    bool verbose = false;        // the log file also takes the lines that come often
    bool startupReport = false;  // print the start-up's phases at the first frame and quit

    // Parses "WxH" (e.g. 2340x1080) into a size of 1..16384 per side.
    static bool ParseSize(const std::string& text, int& width, int& height);
    // Parses a plain decimal number (no "nan", "inf" or hex) from `min` to `max`.
    static bool ParseNumber(const std::string& text, double min, double max, double& value);

    // Parses argv. On --help / --version / an error, fills `exitCode` and `output`
    // (what to print) and returns nothing.
    static std::optional<Options> Parse(int argc, const char* const* argv, int& exitCode, std::string& output);
};
