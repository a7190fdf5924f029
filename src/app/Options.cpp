#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <sstream>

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
    return options;
}
