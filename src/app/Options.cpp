#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <sstream>

bool Options::ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    const auto number = [](const char* first, const char* last, int& value) {
        const auto [end, error] = std::from_chars(first, last, value);
        return error == std::errc() && end == last && value >= 1 && value <= 16384;
    };
    int w = 0, h = 0;
    if (!number(text.data(), text.data() + x, w) || !number(text.data() + x + 1, text.data() + text.size(), h))
        return false;
    width = w;
    height = h;
    return true;
}

std::optional<Options> Options::Parse(int argc, const char* const* argv, int& exitCode, std::string& output) {
    Options options;
    CLI::App app{"Slime Lane: merge blocks, repair traps, save the slimes.", "slimelane"};
    app.set_version_flag("--version", std::string("slimelane ") + SLIMELANE_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window or a sound card");
    app.add_option("--seed", options.seed, "Seed of the random source (same seed, same run)");
    app.add_option("--data-dir", options.dataDir, "Writable data directory (save file, preferences, log)");
    app.add_option("--assets", options.assetDir, "Asset folder to read instead of the built-in one");
    app.add_option("--scene", options.scene, "Start in this scene instead of the start-up scene (Startup, Title, Game)");
    app.add_option("--seconds", options.seconds, "Quit after this many seconds of real (headless: simulated) time")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--time-scale", options.timeScale, "Initial time scale")->check(CLI::NonNegativeNumber);
    app.add_option("--script", options.script, "Run a QA script (see docs/qa-script.md); implies --headless")
        ->check(CLI::ExistingFile);
    app.add_flag("--fullscreen", options.fullscreen, "Start the window in fullscreen (F11 toggles it)");
    app.add_flag("--mute", options.mute, "Play no sound (no sound device is opened)");
    auto* screenshot = app.add_option("--screenshot", options.screenshot,
                                      "Draw a frame offscreen (no display needed), write it as PNG and quit");
    app.add_option("--at", options.at, "Game seconds at which --screenshot is taken (default 0.5)")
        ->check(CLI::NonNegativeNumber)
        ->needs(screenshot);
    std::string windowSize;
    app.add_option("--window", windowSize, "Window (and screenshot) size in pixels, WxH, e.g. 2340x1080")
        ->check(CLI::Validator(
            [](std::string& value) {
                int w = 0, h = 0;
                return ParseSize(value, w, h) ? std::string() : "expected WxH with sides 1..16384, e.g. 1920x1080";
            },
            "WxH"));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        exitCode = app.exit(e, out, err);
        output = out.str() + err.str();
        if (exitCode != 0) exitCode = 2;
        return std::nullopt;
    }
    options.seedGiven = app.count("--seed") > 0;
    if (!options.script.empty()) options.headless = true;
    if (!windowSize.empty()) {
        ParseSize(windowSize, options.windowWidth, options.windowHeight);
        options.windowGiven = true;
    }
    return options;
}
