#include "app/App.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <random>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "app/QaScript.h"
#include "app/QaVerbs.h"
#include "app/StateDump.h"
#include "app/StateHash.h"
#include "core/FastForward.h"
#include "core/PlaySettings.h"
#include "platform/DataDirectoryLock.h"
#include "platform/Engine.h"
#include "platform/FixedStepClock.h"
#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "platform/replay/ReplayBackend.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlOffscreenBackend.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"

namespace {

// SIGHUP (the terminal closed), SIGTERM and SIGINT all quit the same way in every mode: the
// loop or the script stops at the next frame, then the quit hooks run (the save file is
// written) and the preferences are flushed.
std::atomic<bool> quitSignal{false};
std::atomic<int> quitSignalNumber{0};

void OnQuitSignal(int number) {
    quitSignalNumber = number;
    quitSignal = true;
}

const char* SignalName(int number) {
    switch (number) {
        case SIGHUP: return "SIGHUP";
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a signal";
    }
}

// The window's loop: the simulation runs in fixed steps, as in every other mode. Each display
// frame hands the real time that passed to the fixed-step clock, which runs the steps now due
// (at most a few; a longer stall is dropped) and draws in the last of them. A display frame
// with no step due (a display faster than 60 Hz) draws nothing and sleeps until the next step
// is due. Otherwise it sleeps to the target frame rate (60 when none is set) unless
// presenting waits for the display's refresh, and while the window is minimised.
void RunWindow(Engine& engine, const SdlBackend& window, const Options& options) {
    using Clock = std::chrono::steady_clock;
    const auto startTime = Clock::now();
    auto last = startTime;
    FixedStepClock steps(engine.FixedStep());
    while (!quitSignal && !engine.QuitRequested()) {
        const auto frameStart = Clock::now();
        const double delta = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        const int ran = steps.Run(engine, delta);
        if (options.seconds && std::chrono::duration<double>(Clock::now() - startTime).count() >= *options.seconds) break;
        // Presenting paces the loop only when it really waits (a dummy display "has" vsync
        // and returns at once).
        const double frameTime = std::chrono::duration<double>(Clock::now() - frameStart).count();
        const bool paced = ran > 0 && window.VSync() && engine.TargetFrameRate() <= 0 &&
                           !engine.GetScreen().IsEmpty() && frameTime >= 0.002;
        if (!paced) {
            const int fps = engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : 60;
            const double wait = ran > 0 ? 1.0 / fps : steps.UntilNextStep();
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(wait)));
        }
    }
}

// Steps fixed frames without drawing until the game time reaches `at`, draws that frame and
// writes it. A game whose time stands still (time scale 0) is pictured after `at` + 60 s of
// real (stepped) time.
// Tells whether the picture was drawn (a quit signal may come first).
bool RunScreenshot(Engine& engine, SdlOffscreenBackend& offscreen, const Options& options) {
    const double at = options.at.value_or(0.5);
    const double step = engine.FixedStep();
    bool last = false;
    do {
        const Time& time = engine.GetTime();
        last = time.time + step * engine.TimeScale() >= at - 1e-9 || time.unscaledTime + step >= at + 60;
        offscreen.drawing = last;
        engine.StepFixed();
    } while (!last && !quitSignal && !engine.QuitRequested());
    return last;
}

void RunHeadless(Engine& engine, const Options& options) {
    const long long frames = options.seconds ? static_cast<long long>(*options.seconds / engine.FixedStep() + 0.5) : -1;
    for (long long i = 0; (frames < 0 || i < frames) && !quitSignal && !engine.QuitRequested(); ++i) engine.StepFixed();
}

// The play settings a replay's header keeps, with the time scale: what the run began with.
nlohmann::ordered_json SettingsJson(const Engine& engine) {
    nlohmann::ordered_json settings;
    settings["timeScale"] = engine.TimeScale();
    settings["buffer"] = PlaySettings::Current.buffer;
    settings["lesson"] = PlaySettings::Current.lesson;
    settings["rescue"] = PlaySettings::Current.rescue;
    settings["fast"] = FastForward::Instance != nullptr && FastForward::Instance->IsOn();
    return settings;
}

// Sets the header's settings; throws ReplayError naming the member that does not read.
void ApplySettings(Engine& engine, const ReplayFile& replay, const std::string& name) {
    const auto& settings = replay.header.settings;
    const auto flag = [&](const char* member) {
        const auto found = settings.find(member);
        if (found == settings.end() || !found->is_boolean())
            throw ReplayError(name + ": line 1: /settings/" + member + ": expected true or false");
        return found->get<bool>();
    };
    const auto scale = settings.find("timeScale");
    if (scale == settings.end() || !scale->is_number() || !(scale->get<double>() >= 0) ||
        scale->get<double>() > Options::MAX_TIME_SCALE)
        throw ReplayError(name + ": line 1: /settings/timeScale: expected a number from 0 to 100");
    PlaySettings settingsRead;
    settingsRead.buffer = flag("buffer");
    settingsRead.lesson = flag("lesson");
    settingsRead.rescue = flag("rescue");
    // A run always begins with the fast-forward off; a header that says otherwise is not ours.
    if (flag("fast")) throw ReplayError(name + ": line 1: /settings/fast: a run begins with it off");
    PlaySettings::Current = settingsRead;
    engine.SetTimeScale(scale->get<float>());
}

// What a replay sets between two steps, before `step`: the screen's size and the commands.
void ApplyBetweenSteps(Engine& engine, const ReplayStep* entry, std::ostream& out) {
    if (!entry) return;
    for (const ReplayEvent& event : entry->events)
        if (event.kind == ReplayEvent::Kind::Screen) engine.GetScreen() = event.screen;
    for (const ReplayEvent& event : entry->events) {
        if (event.kind != ReplayEvent::Kind::Command) continue;
        // The recorded run went on after a command that failed: so does its replay.
        if (std::string problem = QaVerbs::RunRecorded(engine, out, event.words); !problem.empty())
            Log::Warning("replay, step " + std::to_string(entry->step) + ": " + problem);
    }
}

// Plays the replay's steps to its last one at full speed; with `offscreen`, stops at the step
// where game time reaches `--at` (or the last) and draws it. Tells whether every step ran.
bool RunReplay(Engine& engine, ReplayBackend& player, const ReplayFile& replay, SdlOffscreenBackend* offscreen,
               const Options& options, std::ostream& out, bool& pictured) {
    const int64_t last = replay.LastStep();
    const double at = options.at.value_or(0.5);
    const double step = engine.FixedStep();
    for (auto s = static_cast<int64_t>(engine.GetTime().frameCount) + 1; s <= last; ++s) {
        if (quitSignal || engine.QuitRequested()) return false;
        ApplyBetweenSteps(engine, player.At(s), out);
        if (engine.QuitRequested()) return false;
        if (!offscreen) {
            engine.StepFixed();
            continue;
        }
        const Time& time = engine.GetTime();
        offscreen->drawing = s == last || time.time + step * engine.TimeScale() >= at - 1e-9;
        engine.StepFixed();
        if (offscreen->drawing) {
            pictured = true;
            return s == last;
        }
    }
    if (!quitSignal && !engine.QuitRequested()) ApplyBetweenSteps(engine, player.At(last + 1), out);
    return true;
}

// After a headless replay: the final dump, and the check that it reached the recorded hash.
int FinishReplay(Engine& engine, const ReplayFile& replay, const std::string& name, bool whole, std::ostream& out,
                 std::ostream& err) {
    const auto step = static_cast<int64_t>(engine.GetTime().frameCount);
    if (!whole && !engine.QuitRequested()) {
        err << "slimelane: " << name << ": stopped at step " << step << " of " << replay.LastStep() << std::endl;
        return 1;
    }
    out << StateDump::Line(engine) << std::endl;
    if (!replay.end) return 0;  // a cut recording: its warning said the hash is not checked
    const std::string hash = StateHash::Hex(StateHash::Of(engine));
    if (hash == replay.endHash) return 0;
    err << "slimelane: " << name << ": the replay does not reproduce the run: it ends on state hash " << hash
        << " at step " << step << ", the recording ended on " << replay.endHash << " at step " << *replay.end
        << std::endl;
    return 1;
}

}  // namespace

int RunApp(const Options& options, std::ostream& out, std::ostream& err) {
    // The save file and preferences go to the data directory, the log to the state directory
    // (the XDG places, each falling back when it cannot be made); --data-dir holds all three.
    std::vector<std::string> directoryNotes;
    const bool givenDataDir = !options.dataDir.empty();
    const std::filesystem::path dataDir = givenDataDir
                                              ? std::filesystem::path(options.dataDir)
                                              : Storage::ChooseDirectory(Storage::DataDirectoryCandidates(), directoryNotes);
    std::error_code dataDirError;
    std::filesystem::create_directories(dataDir, dataDirError);
    const std::filesystem::path stateDir =
        givenDataDir ? dataDir : Storage::ChooseDirectory(Storage::StateDirectoryCandidates(), directoryNotes);
    std::error_code stateDirError = dataDirError;
    if (!givenDataDir) std::filesystem::create_directories(stateDir, stateDirError);
    const std::filesystem::path logFile = stateDirError ? std::filesystem::path() : stateDir / "slimelane.log";
    Log::Init(logFile, true);
    for (const std::string& note : directoryNotes) Log::Warning(note);

    // One copy per data directory: a second copy would write its older best and preferences
    // over the first one's. It stops before it has read or written anything else.
    std::unique_ptr<DataDirectoryLock> dataLock;
    if (!dataDirError) {
        DataDirectoryLock::Outcome outcome = DataDirectoryLock::Outcome::Failed;
        std::string message;
        dataLock = DataDirectoryLock::Acquire(dataDir, outcome, message);
        if (outcome == DataDirectoryLock::Outcome::InUse) {
            err << "slimelane: cannot start: " << message << std::endl;
            Log::Init(logFile, false);  // the console has the line above already
            Log::Error("cannot start: " + message);
            return 2;
        }
        if (outcome == DataDirectoryLock::Outcome::Failed) Log::Warning("running without the data directory's lock: " + message);
        // With the lock held no other copy writes here: a temporary file is what a copy killed
        // in the middle of a save left.
        if (dataLock)
            for (const std::string& name : Storage::RemoveStaleTemporaries(dataDir))
                Log::Info("removed " + (dataDir / name).string() + ", left by a save that was cut off");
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

    // A replay is read whole before anything runs: one of another version, or with a corrupt
    // line, is refused here.
    std::optional<ReplayFile> replay;
    if (!options.replay.empty()) {
        try {
            replay = ReplayFile::Load(options.replay, SLIMELANE_VERSION);
        } catch (const ReplayError& e) {
            err << "slimelane: " << e.what() << std::endl;
            return 2;
        }
        for (const std::string& warning : replay->warnings) Log::Warning(warning);
    }

    // Without --seed a played game draws a fresh seed, so runs differ; it is logged so any run
    // can be replayed. A QA script without --seed runs with seed 0, so scripts are repeatable.
    uint64_t seed = options.seed;
    if (!options.seedGiven && options.script.empty()) {
        std::random_device device;
        seed = (uint64_t{device()} << 32) | device();
    }
    if (replay) seed = replay->header.seed;
    // A replay is pictured at the size it was played at.
    const Screen startScreen =
        replay ? replay->header.screen : Screen{options.windowWidth, options.windowHeight};
    // The backends, picked before the engine is made so they outlive it (sources stop their
    // voices while the engine's objects go): a QA script or --headless run has no device at
    // all; --screenshot draws offscreen with the software renderer; otherwise a window, with
    // SDL_mixer sound unless --mute or no sound card.
    const std::filesystem::path fontFolder = assetDir / "fonts";
    std::unique_ptr<SdlAudioDevice> sound;
    std::unique_ptr<SdlBackend> window;
    std::unique_ptr<SdlOffscreenBackend> offscreen;
    if (!options.screenshot.empty()) {
        std::string error;
        offscreen = SdlOffscreenBackend::Create(std::max(1, startScreen.width), std::max(1, startScreen.height),
                                                fontFolder, error);
        if (!offscreen) {
            err << "slimelane: cannot draw the screenshot: " << error << std::endl;
            return 2;
        }
    } else if (!options.headless) {
        SdlWindowDef windowDef;
        windowDef.width = options.windowWidth;
        windowDef.height = options.windowHeight;
        windowDef.fullscreen = options.fullscreen;
        windowDef.fontFolder = fontFolder;
        std::string error;
        window = SdlBackend::Create(windowDef, error);
        if (!window) {
            err << "slimelane: " << error << "; to run without a window, use --headless" << std::endl;
            return 2;
        }
        if (!options.mute) {
            sound = SdlAudioDevice::Open(error);
            if (!sound) Log::Warning("no sound: " + error);
        }
    }

    // The replay's backends and the recorder outlive the engine that points to them.
    NullBackend noDrawing;
    std::unique_ptr<ReplayBackend> player;
    std::unique_ptr<ReplayRecorder> recorder;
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
    engine.GetScreen() = startScreen;
    if (window) {
        engine.SetBackend(window.get());
        // Every sprite is decoded and packed now, so the first frames do not stall.
        window->Drawer().Sprites().Preload(engine.Sprites());
    } else if (offscreen) {
        engine.SetBackend(offscreen.get());  // sprites are decoded when first drawn
    }
    if (sound) engine.SetAudioDevice(sound.get());
    if (options.timeScale) engine.SetTimeScale(*options.timeScale);
    // A player's game has the play settings of the preferences; a QA script starts with the
    // classic game and turns settings on by its own commands.
    PlaySettings::Current = script ? PlaySettings::Classic() : PlaySettings::FromPreferences(engine.GetPreferences());
    if (replay) {
        try {
            ApplySettings(engine, *replay, options.replay);
            for (const ReplayStep& step : replay->steps)
                for (const ReplayEvent& event : step.events)
                    if (event.kind == ReplayEvent::Kind::Command)
                        if (std::string problem = QaVerbs::RunRecorded(engine, out, event.words, true); !problem.empty())
                            throw ReplayError(options.replay + ": step " + std::to_string(step.step) + ": " + problem);
        } catch (const ReplayError& e) {
            err << "slimelane: " << e.what() << std::endl;
            return 2;
        }
        player = std::make_unique<ReplayBackend>(*replay, offscreen ? static_cast<Backend&>(*offscreen) : noDrawing);
        engine.SetBackend(player.get());
    }
    Scenes::RegisterAll(engine, assets);

    const std::string firstScene = replay ? replay->header.scene : options.scene.empty() ? Scenes::STARTUP : options.scene;
    if (!engine.Scenes().Has(firstScene)) {
        err << "slimelane: no scene is named '" << firstScene << "' (scenes:";
        for (const auto& name : engine.Scenes().Names()) err << " " << name;
        err << ")" << std::endl;
        return 2;
    }

    // A recorded run: every script is (so that its `record` can save the run from its start),
    // and any run given --record, into that file from the first line on.
    if (script || !options.record.empty()) {
        ReplayHeader header;
        header.game = SLIMELANE_VERSION;
        header.seed = seed;
        header.scene = firstScene;
        header.screen = engine.GetScreen();
        header.settings = SettingsJson(engine);
        recorder = std::make_unique<ReplayRecorder>(std::move(header), script.has_value());
        std::string error;
        if (!options.record.empty() && !recorder->Open(options.record, error)) {
            err << "slimelane: --record: " << error << std::endl;
            return 2;
        }
        engine.SetRecorder(recorder.get());
    }

    for (const int number : {SIGHUP, SIGTERM, SIGINT}) std::signal(number, OnQuitSignal);

    Log::Info("Slime Lane " SLIMELANE_VERSION " starting in scene " + firstScene + " (seed " +
              std::to_string(seed) + ", data in " + dataDir.string() +
              (stateDir == dataDir ? std::string() : ", log in " + stateDir.string()) + ")");
    engine.LoadSceneNow(firstScene);

    int code = 0;
    bool pictured = false;
    if (script) {
        // The script begins once the start-up flow has settled: the first scene, and any
        // scene it loads at once, has started.
        if (offscreen) offscreen->drawing = false;
        for (int i = 0; i < 8; ++i) {
            const uint32_t loads = engine.ActiveScene()->LoadNumber();
            engine.StepFixed();
            if (engine.ActiveScene()->LoadNumber() == loads) break;
        }
        code = script->Run(engine, out, err, &quitSignal);
        if (offscreen && !engine.QuitRequested() && !quitSignal) {  // the picture of where the script left the game
            offscreen->drawing = true;
            engine.StepFixed();
            pictured = true;
        }
    } else if (replay) {
        const bool whole = RunReplay(engine, *player, *replay, offscreen.get(), options, out, pictured);
        if (!offscreen) code = FinishReplay(engine, *replay, options.replay, whole, out, err);
    } else if (offscreen) {
        pictured = RunScreenshot(engine, *offscreen, options);
    } else if (window) {
        RunWindow(engine, *window, options);
    } else {
        RunHeadless(engine, options);
    }
    if (offscreen && !pictured) {
        Log::Warning("no screenshot written: the game quit before the picture was taken");
    } else if (offscreen) {
        std::string error;
        if (!offscreen->SavePng(options.screenshot, error)) {
            err << "slimelane: " << error << std::endl;
            code = 2;
        } else {
            Log::Info("screenshot written to " + options.screenshot);
        }
    }
    if (quitSignal) Log::Info(std::string("quitting on ") + SignalName(quitSignalNumber));
    if (recorder) recorder->End(static_cast<int64_t>(engine.GetTime().frameCount), StateHash::Hex(StateHash::Of(engine)));
    // Quitting runs every component's quit hook (the save file is written) and flushes the
    // preferences.
    engine.Quit();
    return code;
}
