#include "app/App.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <future>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "app/HistoryRebuild.h"
#include "app/Options.h"
#include "app/QaScript.h"
#include "app/QaVerbs.h"
#include "app/ReplayRunner.h"
#include "app/ReplayWindow.h"
#include "app/StateDump.h"
#include "app/StateHash.h"
#include "core/ComfortSettings.h"
#include "core/FastForward.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "platform/AssetLocator.h"
#include "platform/DataDirectoryLock.h"
#include "platform/Engine.h"
#include "platform/FixedStepClock.h"
#include "platform/FrameTimeMonitor.h"
#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/StartupTimes.h"
#include "platform/Storage.h"
#include "platform/WindowPlacement.h"
#include "platform/render/RendererChoice.h"
#include "platform/replay/ReplayBackend.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlOffscreenBackend.h"
#include "platform/sdl/SdlWorkerThread.h"
#include "platform/sdl/SdlSpriteDecoder.h"
#include "platform/input/Input.h"
#include "history/HistoryData.h"
#include "history/RunHistory.h"
#include "save/ContinueMark.h"
#include "save/ReplayArchive.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"
#include "title/ContinueButton.h"
#include "ui/HomeButton.h"
#include "ui/UIManager.h"
#include "ui/WatchButton.h"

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
// presenting waits for the display's refresh, and while the window is minimised. Every
// presented frame's time goes to the frame-time monitor: a log line of percentiles each
// minute and at the session's end, and the F3 overlay's text.
void RunWindow(Engine& engine, SdlBackend& window, const Options& options, std::ostream& out,
               const std::function<bool()>& handOff, const std::function<void()>& everyFrame) {
    using Clock = std::chrono::steady_clock;
    const auto startTime = Clock::now();
    auto last = startTime;
    FixedStepClock steps(engine.FixedStep());
    // Frame times: made once per session, so frames add to a histogram and never allocate.
    auto frames = std::make_unique<FrameTimeMonitor>();
    std::optional<Clock::time_point> lastPresent;
    // The first display frame runs its step at once rather than a step's time later, and so
    // does the frame after one that ended in a scene load during the start (the start-up
    // scene's frame, which shows nothing, then the title's): the start waits for no clock.
    double credit = engine.FixedStep();
    window.HoldPresents(!window.VSync());
    while (!quitSignal && !engine.QuitRequested() && !handOff()) {
        everyFrame();
        const auto frameStart = Clock::now();
        const double delta = std::chrono::duration<double>(frameStart - last).count() + credit;
        credit = 0;
        last = frameStart;
        const uint32_t loads = engine.ActiveScene() ? engine.ActiveScene()->LoadNumber() : 0;
        const int ran = steps.Run(engine, delta);
        // A frame drawn in a step that ended in a scene load showed the scene being left (the
        // start-up scene, which only loads the title): the start ends with the first frame of
        // the scene the start settles on.
        const bool settled = !engine.ActiveScene() || engine.ActiveScene()->LoadNumber() == loads;
        // Without vsync the frame just drawn is held back and presented when it is due, so
        // the presents keep a steady pace however long each frame took to draw (a frame
        // drawn in 6 ms and one in 9 ms are both shown 1/60 s after the one before). The start
        // presents at once.
        const int fps = engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : 60;
        const auto drawn = Clock::now();
        auto woken = drawn;
        bool slept = false;
        if (ran > 0 && window.HoldingPresents() && StartupTimes::Process().Finished()) {
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(steps.UntilFrameDue(1.0 / fps))));
            woken = Clock::now();
            slept = true;
        }
        window.PresentHeld();
        if (ran > 0) {
            const auto presented = Clock::now();
            // Busy: the frame's work, its stepping, drawing and presenting, without the wait.
            if (lastPresent)
                frames->AddFrame(std::chrono::duration<double>(presented - *lastPresent).count(),
                                 std::chrono::duration<double>((drawn - frameStart) + (presented - woken)).count());
            lastPresent = presented;
            if (frames->MinuteDue()) Log::Info(frames->TakeMinuteLine());
            if (frames->TakeOverlayChange() && window.Drawer().FrameTimesShown())
                window.Drawer().FrameTimes().SetLines(frames->OverlayFrameLine(), frames->OverlayBusyLine());
            if (StartupTimes& startup = StartupTimes::Process(); !startup.Finished() && !settled) {
                startup.Mark("frame of the start-up scene, the next scene built");
                credit = steps.UntilNextStep();
            } else if (!startup.Finished()) {
                startup.Finish("first frame");
                Log::Detail(startup.Line());
                if (options.startupReport) {
                    out << startup.Json() << std::endl;
                    break;
                }
            }
        }
        if (options.seconds && std::chrono::duration<double>(Clock::now() - startTime).count() >= *options.seconds) break;
        // Presenting paces the loop only when it really waits (a dummy display "has" vsync
        // and returns at once).
        const double frameTime = std::chrono::duration<double>(Clock::now() - frameStart).count();
        const bool paced = ran > 0 && window.VSync() && engine.TargetFrameRate() <= 0 &&
                           !engine.GetScreen().IsEmpty() && frameTime >= 0.002;
        if (!paced && credit == 0 && !slept) {
            // Frames are due by the steps' clock rather than a period after each frame's
            // start, so a sleep that wakes late shortens the next wait instead of slowing
            // every frame (59.5 fps and a p99 over the period before).
            const double wait = ran > 0 ? steps.UntilFrameDue(1.0 / fps) : steps.UntilNextStep();
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(wait)));
        }
    }
    window.HoldPresents(false);
    if (frames->SessionFrames().Count() > 0) Log::Info(frames->SessionLine());
}

// --- the window's sessions -------------------------------------------------------------------
// A window runs one engine at a time. A session is played from the start-up scene (or
// --scene) on; or restored from a replay of the archive, re-simulated headless to its last
// step and handed to the player (Continue, paused; or the way back from watching); or is a
// replay being watched (--watch, or the end popup's Watch, which then restores the run to its
// end, so the player is back at the end popup). It ends when the window closes, or hands over to the next session when
// the player asks to continue a run. Each played or restored session records into the
// archive (docs/replays.md, "The archive").

struct WindowPlan {
    enum class Kind { Quit, Play, Restore, Watch } kind = Kind::Quit;
    std::string scene;           // Play: the first scene
    std::filesystem::path file;  // Restore, Watch: the replay
    bool paused = false;         // Restore: hand the run over paused (Continue)
    int64_t fromStep = 0;        // Watch: the first step shown (the steps before it run undrawn)
    bool thenRestore = false;    // Watch: restore the run afterwards (else quit)
};

struct WindowSetup {
    const Options& options;
    std::ostream& out;
    std::ostream& err;
    std::filesystem::path dataDir;
    std::filesystem::path assetDir;
    const GameAssets& assets;
    SdlBackend& window;
    SdlAudioDevice* sound = nullptr;
    std::filesystem::path archiveDir;  // empty: no archive (the data directory is not ours)
    uint64_t firstSeed = 0;
    bool first = true;    // the first session: --seed, --time-scale and --record apply to it
    Screen screen;        // the screen as the last session left it
    WindowPlan request;   // a hand-over asked for by the player, ended at the step's end
    // The sound device while it is being opened, and where it goes once it is.
    std::future<std::unique_ptr<SdlAudioDevice>>* soundOpening = nullptr;
    std::unique_ptr<SdlAudioDevice>* soundOwner = nullptr;
};

// Once the sound device being opened is ready, it becomes the window's and the engine's (the
// sources playing on the null device take their loops over to it).
void JoinSound(WindowSetup& setup, Engine& engine) {
    if (!setup.soundOpening || !setup.soundOpening->valid() ||
        setup.soundOpening->wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    *setup.soundOwner = setup.soundOpening->get();
    setup.sound = setup.soundOwner->get();
    if (setup.sound) engine.SetAudioDevice(setup.sound);
}

// The replay the continue mark names, if it is there and this build plays it; a mark that
// does not lead to one is taken away.
std::optional<std::filesystem::path> ContinuableRun(const WindowSetup& setup) {
    if (setup.archiveDir.empty()) return std::nullopt;
    const auto file = ContinueMark::Read(setup.dataDir, setup.archiveDir);
    if (!file) return std::nullopt;
    std::string problem;
    try {
        ReplayFile::Load(*file, SLIMELANE_VERSION);
        return file;
    } catch (const ReplayError& e) {
        problem = e.what();
    }
    Log::Warning("the run marked to continue cannot be: " + problem + "; the mark is taken away");
    ContinueMark::Remove(setup.dataDir);
    return std::nullopt;
}

// "run-20261224-221730-1a2b3c4d.jsonl": the session's start (UTC) and its seed, so the
// archive lists in the order the sessions were played.
std::filesystem::path NewArchiveFile(const WindowSetup& setup, uint64_t seed) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char name[64];
    std::snprintf(name, sizeof name, "run-%04d%02d%02d-%02d%02d%02d-%08llx.jsonl", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<unsigned long long>(seed & 0xffffffffull));
    std::filesystem::path file = setup.archiveDir / name;
    for (int i = 2; std::filesystem::exists(file); ++i)
        file = setup.archiveDir / (std::string(name, std::strlen(name) - 6) + "-" + std::to_string(i) + ".jsonl");
    return file;
}

std::unique_ptr<Engine> MakeEngine(const WindowSetup& setup, uint64_t seed) {
    EngineDef def;
    def.seed = seed;
    def.dataDirectory = setup.dataDir;
    def.assetDirectory = setup.assetDir;
    auto engine = std::make_unique<Engine>(def);
    try {
        engine->LoadMedia();
    } catch (const AssetError& e) {
        setup.err << "slimelane: cannot start: " << e.what() << std::endl;
        return nullptr;
    }
    return engine;
}

// The window and the sound take over the engine.
void AttachWindow(Engine& engine, WindowSetup& setup) {
    engine.SetBackend(&setup.window);
    // The sprite decoder's workers have been decoding since the start: each frame packs what
    // it draws and, after presenting, a few more (SdlSpriteAtlas::PackDecoded). Without them
    // (every sprite packed already, or none started) every sprite is decoded and packed now,
    // so the first frames do not stall.
    SdlSpriteAtlas& atlas = setup.window.Drawer().Sprites();
    if (!atlas.Decoding()) atlas.Preload(engine.Sprites());
    JoinSound(setup, engine);
    if (setup.sound) engine.SetAudioDevice(setup.sound);
}

// The hooks the title's and the end popup's buttons call while the session runs. Watch is
// offered while the session is recorded into the archive: it watches the run just played from
// its first step, then comes back to it.
void SetHooks(WindowSetup& setup, bool offerContinue, const std::filesystem::path& continueFile) {
    ContinueButton::onContinue = nullptr;
    ContinueButton::onAbandon = nullptr;
    if (offerContinue) {
        ContinueButton::onContinue = [&setup, continueFile] {
            setup.request = {WindowPlan::Kind::Restore, {}, continueFile, true};
        };
        // A new run over it: the run is recorded as left, its numbers from its replay played
        // through, and its mark goes.
        ContinueButton::onAbandon = [&setup, continueFile] {
            if (auto left = HistoryRebuild::LeftRun(continueFile, setup.assetDir, setup.assets); left && RunHistory::Instance)
                RunHistory::Instance->RecordLeftRun(std::move(*left));
            ContinueMark::Remove(setup.dataDir);
        };
    }
    // The HUD's home keeps the run: the session ends as at a quit (its mark stays) and a new
    // one opens on the title, which offers Continue.
    HomeButton::onKeepRun = nullptr;
    if (PlaySettings::Current.keepRun)
        HomeButton::onKeepRun = [&setup] { setup.request = {WindowPlan::Kind::Play, Scenes::TITLE, {}, false}; };
    WatchButton::onWatch = nullptr;
    if (!ContinueMark::replayFile.empty())
        WatchButton::onWatch = [&setup] {
            const GameManager* manager = GameManager::Instance;
            setup.request = {WindowPlan::Kind::Watch, {}, ContinueMark::replayFile, false,
                             manager ? static_cast<int64_t>(manager->RunStartFrame()) : 0, true};
        };
}

void ClearHooks() {
    ContinueButton::onContinue = nullptr;
    ContinueButton::onAbandon = nullptr;
    HomeButton::onKeepRun = nullptr;
    WatchButton::onWatch = nullptr;
    ContinueMark::replayFile.clear();
    RunHistory::sessionReplay.clear();
}

// The replay of the best run the history holds (file name), kept in the archive for it.
std::string BestRunReplay(const std::filesystem::path& dataDir) {
    const ReadResult read = Storage::ReadWholeFile(dataDir / RunHistory::FILE_NAME);
    if (read.status != ReadStatus::Ok) return {};
    const auto history = HistoryData::Parse(read.text, RunHistory::FILE_NAME, nullptr);
    return history && history->Best() ? history->Best()->replay : std::string();
}

// Runs the session's engine in the window until it closes or a hand-over is asked for, then
// ends its recording and quits it. Returns what comes next.
WindowPlan RunSession(Engine& engine, WindowSetup& setup, ReplayRecorder* recorder) {
    setup.request = {};
    RunWindow(
        engine, setup.window, setup.options, setup.out,
        [&setup] { return setup.request.kind != WindowPlan::Kind::Quit; }, [&setup, &engine] { JoinSound(setup, engine); });
    if (quitSignal) Log::Info(std::string("quitting on ") + SignalName(quitSignalNumber));
    if (recorder) recorder->End(static_cast<int64_t>(engine.GetTime().frameCount), StateHash::Hex(StateHash::Of(engine)));
    const bool startedRun = ContinueMark::runsMarked > 0;
    ClearHooks();
    setup.screen = engine.GetScreen();
    setup.window.SaveState(engine);
    engine.Quit();
    // A session in which no run began (the title only) is not worth keeping.
    if (recorder && !recorder->ArchivePath().empty() && !startedRun &&
        setup.request.kind == WindowPlan::Kind::Quit) {
        std::error_code ignored;
        std::filesystem::remove(recorder->ArchivePath(), ignored);
    }
    return setup.request;
}

WindowPlan PlaySession(WindowSetup& setup, const WindowPlan& plan, int& code) {
    const Options& options = setup.options;
    uint64_t seed = setup.firstSeed;
    if (!setup.first) {
        std::random_device device;
        seed = (uint64_t{device()} << 32) | device();
    }
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<Engine> engine = MakeEngine(setup, seed);
    if (!engine) {
        code = 2;
        return {};
    }
    engine->GetScreen() = setup.screen;
    AttachWindow(*engine, setup);
    StartupTimes::Process().Mark("engine and media index");
    if (setup.first && options.timeScale) engine->SetTimeScale(*options.timeScale);
    PlaySettings::Current = PlaySettings::FromPreferences(engine->GetPreferences());
    // A run is kept at the HUD's home only where it can be continued: in the archive.
    PlaySettings::Current.keepRun = PlaySettings::Current.keepRun && !setup.archiveDir.empty();
    ComfortSettings::Current = ComfortSettings::FromPreferences(engine->GetPreferences());
    ComfortSettings::Current.Present(*engine);
    Scenes::RegisterAll(*engine, setup.assets);
    if (!engine->Scenes().Has(plan.scene)) {
        setup.err << "slimelane: no scene is named '" << plan.scene << "' (scenes:";
        for (const auto& name : engine->Scenes().Names()) setup.err << " " << name;
        setup.err << ")" << std::endl;
        code = 2;
        return {};
    }
    recorder = std::make_unique<ReplayRecorder>(ReplayRunner::HeaderFor(*engine, seed, plan.scene));
    std::string error;
    if (setup.first && !options.record.empty() && !recorder->Open(options.record, error)) {
        setup.err << "slimelane: --record: " << error << std::endl;
        code = 2;
        return {};
    }
    if (!setup.archiveDir.empty()) {
        // The sessions past the last ones go, but never the run marked to continue.
        std::set<std::string> keep;
        if (const auto marked = ContinueMark::Read(setup.dataDir, setup.archiveDir)) keep.insert(marked->filename().string());
        if (std::string best = BestRunReplay(setup.dataDir); !best.empty()) keep.insert(std::move(best));
        for (const std::string& name : ReplayArchive::Prune(setup.archiveDir, keep))
            Log::Info("the archive lets an old session go: " + name);
        const std::filesystem::path file = NewArchiveFile(setup, seed);
        if (recorder->OpenArchive(file, false, error)) {
            ContinueMark::replayFile = file;
            RunHistory::sessionReplay = file.filename().string();
        } else {
            Log::Warning("this session is not kept in the archive: " + error);
        }
    }
    engine->SetRecorder(recorder.get());
    const auto continuable = ContinuableRun(setup);
    SetHooks(setup, continuable.has_value(), continuable.value_or(std::filesystem::path()));
    ContinueMark::runsMarked = 0;
    Log::Info("Slime Lane " SLIMELANE_VERSION " starting in scene " + plan.scene + " (seed " + std::to_string(seed) +
              ", data in " + setup.dataDir.string() + ")");
    setup.first = false;
    StartupTimes::Process().Mark("session set-up");
    engine->LoadSceneNow(plan.scene);
    StartupTimes::Process().Mark("first scene built");
    return RunSession(*engine, setup, recorder.get());
}

// Cuts a replay file back to its last whole step line, so that a recording can go on after it.
bool CutToSteps(const std::filesystem::path& file, const ReplayFile& replay, std::string& error) {
    std::error_code failure;
    std::filesystem::resize_file(file, replay.stepsLength, failure);
    if (failure) {
        error = file.string() + ": " + failure.message();
        return false;
    }
    return true;
}

WindowPlan RestoreSession(WindowSetup& setup, const WindowPlan& plan, int& code) {
    const std::string name = plan.file.string();
    const WindowPlan title{WindowPlan::Kind::Play, Scenes::TITLE, {}, false};
    ReplayFile replay;
    try {
        replay = ReplayFile::Load(plan.file, SLIMELANE_VERSION);
    } catch (const ReplayError& e) {
        Log::Error(std::string("cannot restore the run: ") + e.what());
        ContinueMark::Remove(setup.dataDir);
        return title;
    }
    NullBackend noDrawing;
    ReplayBackend player(replay, noDrawing);
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<Engine> engine = MakeEngine(setup, replay.header.seed);
    if (!engine) {
        code = 2;
        return {};
    }
    engine->GetScreen() = replay.header.screen;
    // The run's record, when it ends after the hand-over, names the file it goes on in.
    RunHistory::sessionReplay = plan.file.filename().string();
    std::ostringstream commandOutput;
    try {
        ReplayRunner::Prepare(*engine, replay, name, commandOutput);
    } catch (const ReplayError& e) {
        Log::Error(std::string("cannot restore the run: ") + e.what());
        ContinueMark::Remove(setup.dataDir);
        return title;
    }
    engine->SetBackend(&player);
    Scenes::RegisterAll(*engine, setup.assets);
    const auto started = std::chrono::steady_clock::now();
    const int64_t last = replay.LastStep();
    bool restored = engine->Scenes().Has(replay.header.scene) && engine->LoadSceneNow(replay.header.scene) &&
                    ReplayRunner::PlayTo(*engine, player, last, commandOutput, &quitSignal);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string hash = StateHash::Hex(StateHash::Of(*engine));
    if (restored && replay.end && hash != replay.endHash) {
        Log::Error(name + ": the run does not restore: it reaches state hash " + hash + " at step " +
                   std::to_string(last) + ", the recording ended on " + replay.endHash);
        restored = false;
    }
    std::string error;
    if (restored && !CutToSteps(plan.file, replay, error)) {
        Log::Error("cannot go on recording the run: " + error);
        restored = false;
    }
    if (!restored) {
        if (quitSignal) return {};
        ContinueMark::Remove(setup.dataDir);
        engine->Quit();
        return title;
    }
    Log::Info("restored " + name + " to step " + std::to_string(last) + " (game time " +
              std::to_string(engine->GetTime().time) + " s) in " + std::to_string(static_cast<int>(seconds * 1000)) +
              " ms");
    // The hand-over: from here on the run is played, its data written, its input recorded.
    engine->SetReplaying(false);
    AttachWindow(*engine, setup);
    // The preferences the restored run brought back hold the window as it was when the run
    // began; the file gets the window as it is now.
    setup.window.SaveState(*engine);
    recorder = std::make_unique<ReplayRecorder>(replay.header);
    if (!recorder->OpenArchive(plan.file, true, error)) {
        Log::Warning("the continued run is not recorded: " + error);
        RunHistory::sessionReplay.clear();
    } else {
        ContinueMark::replayFile = plan.file;
    }
    recorder->ContinueAfter(last, engine->GetScreen());
    engine->SetRecorder(recorder.get());
    SetHooks(setup, false, {});
    ContinueMark::runsMarked = 1;  // the session holds a run: kept in the archive
    // Paused: the back key, as the player would press it, opens the pause popup at the first
    // step (and is recorded there), unless a popup is open already.
    const UIManager* ui = engine->FindComponent<UIManager>();
    if (plan.paused && ui && !ui->OpenPopup()) {
        engine->GetInput().QueueKey(Key::Escape, true);
        engine->GetInput().QueueKey(Key::Escape, false);
    }
    setup.first = false;
    return RunSession(*engine, setup, recorder.get());
}

// Watches a replay in the window (src/app/ReplayWindow.h): the game's input comes from the
// replay alone and nothing of the player's is read or written. Esc leaves: back to the run
// (thenRestore) or out of the game; closing the window quits.
WindowPlan WatchSession(WindowSetup& setup, const WindowPlan& plan, int& code) {
    const std::string name = plan.file.string();
    const WindowPlan after = plan.thenRestore ? WindowPlan{WindowPlan::Kind::Restore, {}, plan.file, false}
                                              : WindowPlan{};
    const auto refuse = [&](const std::string& problem) {
        if (plan.thenRestore) {
            Log::Error("cannot watch the run: " + problem);
            return after;
        }
        setup.err << "slimelane: " << problem << std::endl;
        code = 2;
        return WindowPlan{};
    };
    ReplayFile replay;
    try {
        replay = ReplayFile::Load(plan.file, SLIMELANE_VERSION);
    } catch (const ReplayError& e) {
        return refuse(e.what());
    }
    for (const std::string& warning : replay.warnings) Log::Warning(warning);
    ReplayBackend player(replay, setup.window);
    std::unique_ptr<Engine> engine = MakeEngine(setup, replay.header.seed);
    if (!engine) {
        code = 2;
        return {};
    }
    engine->GetScreen() = replay.header.screen;
    std::ostringstream commandOutput;
    try {
        ReplayRunner::Prepare(*engine, replay, name, commandOutput);
    } catch (const ReplayError& e) {
        return refuse(e.what());
    }
    AttachWindow(*engine, setup);
    Scenes::RegisterAll(*engine, setup.assets);
    if (!engine->Scenes().Has(replay.header.scene) || !engine->LoadSceneNow(replay.header.scene))
        return refuse(name + ": the replay's first scene '" + replay.header.scene + "' cannot be loaded");
    Log::Info("watching " + name + " from step " + std::to_string(plan.fromStep) + " of " +
              std::to_string(replay.LastStep()));
    setup.window.Drawer().ShowFrameTimes(false);  // the viewer measures no frame times
    const ReplayWindowEnd end = RunReplayWindow(
        *engine, setup.window, player, replay,
        [&](int64_t step) { ReplayRunner::BeforeStep(*engine, player, step, commandOutput); }, plan.fromStep,
        &quitSignal);
    engine->Quit();
    if (end == ReplayWindowEnd::Left) return after;
    return {};
}

int RunWindowSessions(WindowSetup& setup, WindowPlan plan) {
    int code = 0;
    while (plan.kind != WindowPlan::Kind::Quit && code == 0 && !quitSignal) {
        switch (plan.kind) {
            case WindowPlan::Kind::Play: plan = PlaySession(setup, plan, code); break;
            case WindowPlan::Kind::Restore: plan = RestoreSession(setup, plan, code); break;
            case WindowPlan::Kind::Watch: plan = WatchSession(setup, plan, code); break;
            case WindowPlan::Kind::Quit: break;
        }
    }
    return code;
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

void RunHeadless(Engine& engine, const Options& options, std::ostream& out) {
    if (options.startupReport) {
        // Headless nothing is drawn: the start ends with the first step of the scene the start
        // settles on (the start-up scene loads the title at the end of its first step).
        StartupTimes& startup = StartupTimes::Process();
        for (int i = 0; i < 8; ++i) {
            const uint32_t loads = engine.ActiveScene()->LoadNumber();
            engine.StepFixed();
            if (engine.ActiveScene()->LoadNumber() == loads) break;
            startup.Mark("step of the start-up scene, the next scene built");
        }
        startup.Finish("first step");
        Log::Detail(startup.Line());
        out << startup.Json() << std::endl;
        return;
    }
    const long long frames = options.seconds ? static_cast<long long>(*options.seconds / engine.FixedStep() + 0.5) : -1;
    for (long long i = 0; (frames < 0 || i < frames) && !quitSignal && !engine.QuitRequested(); ++i) engine.StepFixed();
}

// Plays the replay's steps to its last one at full speed; with `offscreen`, stops at the step
// where game time reaches `--at` (or the last) and draws it. Tells whether every step ran.
bool RunReplay(Engine& engine, ReplayBackend& player, const ReplayFile& replay, SdlOffscreenBackend* offscreen,
               const Options& options, std::ostream& out, bool& pictured) {
    const int64_t last = replay.LastStep();
    if (!offscreen) {
        if (!ReplayRunner::PlayTo(engine, player, last, out, &quitSignal)) return false;
        ReplayRunner::BeforeStep(engine, player, last + 1, out);
        return true;
    }
    const double at = options.at.value_or(0.5);
    const double step = engine.FixedStep();
    for (auto s = static_cast<int64_t>(engine.GetTime().frameCount) + 1; s <= last; ++s) {
        if (quitSignal || engine.QuitRequested()) return false;
        ReplayRunner::BeforeStep(engine, player, s, out);
        if (engine.QuitRequested()) return false;
        const Time& time = engine.GetTime();
        offscreen->drawing = s == last || time.time + step * engine.TimeScale() >= at - 1e-9;
        engine.StepFixed();
        if (offscreen->drawing) {
            pictured = true;
            return s == last;
        }
    }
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

// The window as the last session left it (preferences.json), under what the command line
// asks for: --window sets the size (and a window, not fullscreen, unless --fullscreen is
// given too), --fullscreen sets fullscreen. The file is only read here; the engine loads it
// for real, and says then what of it is unreadable.
SdlWindowDef WindowDefFor(const Options& options, const std::filesystem::path& dataDir) {
    SdlWindowDef def;
    def.state.width = options.windowWidth;
    def.state.height = options.windowHeight;
    def.state.fullscreen = options.fullscreen;
    const Preferences::Table stored = Preferences::Peek(dataDir / "preferences.json");
    if (!WindowPlacement::HasStored(stored)) return def;
    std::vector<std::string> problems;
    WindowState state = WindowPlacement::Read(stored, def.state, problems);
    for (const std::string& problem : problems) Log::Warning(problem);
    if (options.windowGiven) {
        state.width = options.windowWidth;
        state.height = options.windowHeight;
        state.fullscreen = false;
    }
    if (options.fullscreen) state.fullscreen = true;
    def.state = state;
    def.fitToDisplays = true;
    def.keepSize = options.windowGiven;
    return def;
}

// The renderer the preferences name (key Renderer), read without touching the file: the
// engine loads the preferences, and sets an unreadable file aside, later.
int RendererPreferenceValue(const std::filesystem::path& dataDir) {
    const Preferences::Table stored = Preferences::Peek(dataDir / "preferences.json");
    const auto found = stored.find(RendererChoice::PREFERENCE_KEY);
    return found != stored.end() && found->second.isInteger ? found->second.integer : 0;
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
    Log::SetVerbose(options.verbose);
    Log::Init(logFile, true);
    // A session's log opens with the version, so a report shows which game wrote it.
    Log::Detail("Slime Lane " SLIMELANE_VERSION);
    for (const std::string& note : directoryNotes) Log::Warning(note);
    StartupTimes& startup = StartupTimes::Process();
    startup.Mark("log");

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

    AssetLocatorDef assetPlaces;
    assetPlaces.givenDirectory = options.assetDir;
    if (const char* value = std::getenv(assetPlaces.environmentVariable.c_str())) assetPlaces.environmentValue = value;
    assetPlaces.executable = AssetLocator::ExecutablePath();
    const AssetLocation assetLocation = AssetLocator::Locate(assetPlaces);
    if (!assetLocation.Found()) {
        err << "slimelane: cannot start: " << assetLocation.Error() << std::endl;
        Log::Init(logFile, false);
        Log::Error("cannot start: " + assetLocation.Error());
        return 2;
    }
    const std::filesystem::path assetDir = assetLocation.directory;
    Log::Detail("assets from " + assetDir.string() + " (" + assetLocation.source + ")");
    startup.Mark("data directory");
    // A window decodes every sprite on worker threads from now on, while the assets are read
    // and the window, the renderer and the engine are made.
    const bool windowRun = options.screenshot.empty() && !options.headless;
    std::unique_ptr<SdlSpriteDecoder> spriteDecoder;
    if (windowRun)
        spriteDecoder = std::make_unique<SdlSpriteDecoder>(
            assetDir / "sprites", SdlSpriteDecoder::ThreadsFor(std::thread::hardware_concurrency()));
    // A window's assets are read on a worker thread while this one opens the window.
    GameAssets assets;
    std::future<GameAssets> assetsLoading;
    const auto awaitAssets = [&]() {
        try {
            assets = assetsLoading.valid() ? assetsLoading.get() : GameAssets::Load(assetDir);
        } catch (const AssetError& e) {
            err << "slimelane: cannot start: " << e.what() << std::endl;
            return false;
        }
        startup.Mark("assets");
        return true;
    };
    if (windowRun) {
        assetsLoading = std::async(std::launch::async, [assetDir] { return GameAssets::Load(assetDir); });
    } else if (!awaitAssets()) {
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
    std::future<std::unique_ptr<SdlAudioDevice>> soundOpening;
    std::unique_ptr<SdlWorkerThread> soundThread;  // SDL's thread: SDL keeps data for the threads that call it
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
        SdlWindowDef windowDef = WindowDefFor(options, dataDir);
        windowDef.fontFolder = fontFolder;
        windowDef.iconFile = assetDir / "icon" / "slimelane-64.png";
        windowDef.renderer = RendererChoice::FromPreferenceValue(RendererPreferenceValue(dataDir));
        windowDef.rendererChosenBy = std::string("the preference ") + RendererChoice::PREFERENCE_KEY;
        if (const auto chosen = RendererChoice::Parse(options.renderer)) {
            windowDef.renderer = *chosen;
            windowDef.rendererChosenBy = "--renderer";
        }
        std::string error;
        window = SdlBackend::Create(windowDef, error);
        if (!window) {
            if (!awaitAssets()) return 2;  // a broken asset is the first reason, as without a display
            err << "slimelane: " << error << "; to run without a window, use --headless" << std::endl;
            return 2;
        }
        window->Drawer().Sprites().UseDecoder(std::move(spriteDecoder));
        startup.Mark("fonts");
        // The sound device opens on a worker thread (SDL's video and events are started by
        // now) and joins the game when it is ready: opening it takes 20 to 100 ms and more,
        // a missing sound card included, which the first frame need not wait for.
        if (!options.mute) {
            auto opening = std::make_shared<std::packaged_task<std::unique_ptr<SdlAudioDevice>()>>([] {
                std::string problem;
                std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(problem);
                if (!device) Log::Warning("no sound: " + problem);
                return device;
            });
            soundOpening = opening->get_future();
            soundThread = std::make_unique<SdlWorkerThread>("sound", [opening] { (*opening)(); });
        }
        if (!awaitAssets()) return 2;
    }

    for (const int number : {SIGHUP, SIGTERM, SIGINT}) std::signal(number, OnQuitSignal);
    if (window) {
        WindowSetup setup{options, out, err, dataDir, assetDir, assets, *window, sound.get(), {}, 0, true, {}, {}};
        setup.soundOpening = &soundOpening;
        setup.soundOwner = &sound;
        setup.firstSeed = seed;
        setup.screen = startScreen;
        // The archive of played sessions, kept only in a data directory this copy holds.
        if (dataLock) {
            std::error_code failure;
            std::filesystem::create_directories(dataDir / "replays", failure);
            if (!failure) setup.archiveDir = dataDir / "replays";
            else Log::Warning("no archive of runs: " + (dataDir / "replays").string() + ": " + failure.message());
        }
        WindowPlan first{WindowPlan::Kind::Play, options.scene.empty() ? Scenes::STARTUP : options.scene, {}, false};
        // The player's history is kept for the window's games; an unreadable file is rebuilt
        // from the archive's replays.
        RunHistory::EnableByDefault();
        if (!setup.archiveDir.empty())
            RunHistory::SetRebuildSource([&setup] {
                return HistoryRebuild::FromArchive(setup.archiveDir, setup.assetDir, setup.assets);
            });
        if (!options.watch.empty()) first = {WindowPlan::Kind::Watch, {}, options.watch, false, 0, false};
        if (options.continueRun) {
            const auto marked = ContinuableRun(setup);
            if (!marked) {
                err << "slimelane: --continue: no run to continue in " << dataDir.string() << std::endl;
                return 2;
            }
            first = {WindowPlan::Kind::Restore, {}, *marked, true};
        }
        const int code = RunWindowSessions(setup, first);
        RunHistory::SetRebuildSource({});
        if (quitSignal) Log::Info(std::string("quitting on ") + SignalName(quitSignalNumber));
        return code;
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
    if (offscreen) {
        engine.SetBackend(offscreen.get());  // sprites are decoded when first drawn
    }
    if (sound) engine.SetAudioDevice(sound.get());
    if (options.timeScale) engine.SetTimeScale(*options.timeScale);
    // A player's game has the play settings of the preferences; a QA script starts with the
    // classic game and turns settings on by its own commands.
    PlaySettings::Current = script ? PlaySettings::Classic() : PlaySettings::FromPreferences(engine.GetPreferences());
    PlaySettings::Current.keepRun = false;  // a headless run is not archived: nothing to continue
    // The comfort settings likewise (a replay then takes its own from its header).
    ComfortSettings::Current =
        script ? ComfortSettings::Classic() : ComfortSettings::FromPreferences(engine.GetPreferences());
    ComfortSettings::Current.Present(engine);
    if (replay) {
        try {
            ReplayRunner::Prepare(engine, *replay, options.replay, out);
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
        recorder = std::make_unique<ReplayRecorder>(ReplayRunner::HeaderFor(engine, seed, firstScene), script.has_value());
        std::string error;
        if (!options.record.empty() && !recorder->Open(options.record, error)) {
            err << "slimelane: --record: " << error << std::endl;
            return 2;
        }
        engine.SetRecorder(recorder.get());
    }

    Log::Info("Slime Lane " SLIMELANE_VERSION " starting in scene " + firstScene + " (seed " +
              std::to_string(seed) + ", data in " + dataDir.string() +
              (stateDir == dataDir ? std::string() : ", log in " + stateDir.string()) + ")");
    startup.Mark("engine and media index");
    engine.LoadSceneNow(firstScene);
    startup.Mark("first scene built");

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
    } else {
        RunHeadless(engine, options, out);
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
