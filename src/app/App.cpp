#include "app/App.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <random>
#include <thread>

#include "app/Options.h"
#include "app/QaScript.h"
#include "platform/Engine.h"
#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"

namespace {

std::atomic<bool> quitSignal{false};

void OnQuitSignal(int) { quitSignal = true; }

// Real-time loop without a window (until the window backend exists): frames at the target
// rate, each stepped by the real time that passed, clamped so a stall does not jump the game.
void RunRealTime(Engine& engine, const Options& options) {
    using Clock = std::chrono::steady_clock;
    const double maxStep = 0.1;
    const auto startTime = Clock::now();
    auto last = startTime;
    while (!quitSignal && !engine.QuitRequested()) {
        const int fps = engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : 60;
        const auto frameEnd = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(frameEnd);
        const auto now = Clock::now();
        const double delta = std::min(maxStep, std::chrono::duration<double>(now - last).count());
        last = now;
        engine.Step(delta);
        if (options.seconds && std::chrono::duration<double>(now - startTime).count() >= *options.seconds) break;
    }
}

void RunHeadless(Engine& engine, const Options& options) {
    const long long frames = options.seconds ? static_cast<long long>(*options.seconds / engine.FixedStep() + 0.5) : -1;
    for (long long i = 0; (frames < 0 || i < frames) && !quitSignal && !engine.QuitRequested(); ++i) engine.StepFixed();
}

}  // namespace

int RunApp(const Options& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? Storage::DefaultDataDirectory() : std::filesystem::path(options.dataDir);
    {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        Log::Init(ec ? std::filesystem::path() : dataDir / "slimelane.log", true);
    }

    const std::filesystem::path assetDir =
        options.assetDir.empty() ? std::filesystem::path(SLIMELANE_DEFAULT_ASSETS) : std::filesystem::path(options.assetDir);
    GameAssets assets;
    try {
        assets = GameAssets::Load(assetDir);
    } catch (const AssetError& e) {
        err << "slimelane: cannot start: " << e.what() << std::endl;
        return 2;
    }

    std::optional<QaScript> script;
    if (!options.script.empty()) {
        try {
            script = QaScript::Load(options.script);
        } catch (const QaScriptError& e) {
            err << "slimelane: " << e.what() << std::endl;
            return 2;
        }
    }

    // Without --seed a played game draws a fresh seed, so runs differ; it is logged so any run
    // can be replayed. A QA script without --seed runs with seed 0, so scripts are repeatable.
    uint64_t seed = options.seed;
    if (!options.seedGiven && options.script.empty()) {
        std::random_device device;
        seed = (uint64_t{device()} << 32) | device();
    }
    EngineDef def;
    def.seed = seed;
    def.dataDirectory = dataDir;
    def.assetDirectory = assetDir;
    Engine engine(def);
    try {
        engine.LoadMedia();
    } catch (const AssetError& e) {
        err << "slimelane: cannot start: " << e.what() << std::endl;
        return 2;
    }
    if (options.timeScale) engine.SetTimeScale(*options.timeScale);
    Scenes::RegisterAll(engine, assets);

    const std::string firstScene = options.scene.empty() ? Scenes::STARTUP : options.scene;
    if (!engine.Scenes().Has(firstScene)) {
        err << "slimelane: no scene is named '" << firstScene << "' (scenes:";
        for (const auto& name : engine.Scenes().Names()) err << " " << name;
        err << ")" << std::endl;
        return 2;
    }

    std::signal(SIGTERM, OnQuitSignal);
    std::signal(SIGINT, OnQuitSignal);

    Log::Info("Slime Lane " SLIMELANE_VERSION " starting in scene " + firstScene + " (seed " +
              std::to_string(seed) + ", data in " + dataDir.string() + ")");
    engine.LoadSceneNow(firstScene);

    int code = 0;
    if (script) {
        // The script begins once the start-up flow has settled: the first scene, and any
        // scene it loads at once, has started.
        for (int i = 0; i < 8; ++i) {
            const uint32_t loads = engine.ActiveScene()->LoadNumber();
            engine.StepFixed();
            if (engine.ActiveScene()->LoadNumber() == loads) break;
        }
        code = script->Run(engine, out, err);
    } else if (options.headless) {
        RunHeadless(engine, options);
    } else {
        RunRealTime(engine, options);
    }
    // Quitting runs every component's quit hook (the save file is written) and flushes the
    // preferences.
    engine.Quit();
    return code;
}
