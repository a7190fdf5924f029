/*
 * Records the runs of a game and keeps the history file up to date. Follow ties it to a
 * GameManager: a start or restart opens a run, and a game over or abandonment closes it, builds
 * its record from the live game objects, saves and tells the listeners. The file is read when the
 * history is first enabled, and an unreadable one is moved away before anything is written at its
 * path. While `collectInto` is set, closed runs go to that list instead and the file is left
 * alone.
 */
#include "history/RunHistory.h"

#include <cmath>
#include <cstdio>

#include "board/MergeBoard.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
#include "core/RunScore.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LocalClock.h"
#include "platform/Log.h"
#include "platform/Storage.h"

namespace {

// "YYYY-MM-DDTHH:MM:SSZ".
std::string UtcDate() {
    // The Z in the format is literal, so the time has to come from the UTC clock. The text has a
    // fixed width, which makes dates sort correctly as plain strings.
    const LocalDateTime now = LocalClock::UtcNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return text;
}

}  // namespace

// Covers both cases: an instance still to wake reads the flag in Awake, and a living one is
// switched at once.
void RunHistory::EnableByDefault(bool on) {
    enabledByDefault = on;
    if (Instance) Instance->SetEnabled(on);
}

// Load asks the source only when the file cannot be used, so it has to be set before the history
// is first enabled.
void RunHistory::SetRebuildSource(std::function<std::vector<RunRecord>()> source) { rebuildSource = std::move(source); }

RunHistory& RunHistory::Ensure(Engine& engine) {
    if (Instance) return *Instance;
    return engine.CreateObject(OBJECT_NAME).AddComponent<RunHistory>();
}

void RunHistory::Awake() {
    if (Instance && Instance != this) {
        // A later copy goes at the end of the frame, inactive until then.
        GetEngine().Destroy(GetGameObject());
        GetGameObject().SetActive(false);
        return;
    }
    RegisterInstance(Instance);
    GetEngine().DontDestroyOnLoad(GetGameObject());
    // Has to be set before SetEnabled, which may read the file at once.
    path = GetEngine().GetStorage().DataDirectory() / FILE_NAME;
    if (enabledByDefault) SetEnabled(true);
}

void RunHistory::SetEnabled(bool on) {
    if (on == enabled) return;
    // Set before Load, because the Save that ends a rebuild does nothing while the history is
    // disabled. Switching off and on again keeps the data in memory and does not read the file a
    // second time.
    enabled = on;
    if (enabled && !loaded && !collectInto) Load();
    OnChanged.Invoke();
}

void RunHistory::Load() {
    // Set whatever the outcome, so that enabling again cannot replace runs added since with the
    // file's content.
    loaded = true;
    const ReadResult read = Storage::ReadWholeFile(path);
    if (read.status == ReadStatus::NotFound) {
        Log::Info("no run history yet at " + path.string() + "; it starts empty");
        return;
    }
    std::string problem = read.message;
    if (read.status == ReadStatus::Ok) {
        if (auto parsed = HistoryData::Parse(read.text, path.string(), &problem)) {
            data = std::move(*parsed);
            return;
        }
    }
    // Set the unreadable file aside so that no write destroys what it held, and take back
    // what can be recovered.
    std::string renameError;
    const auto aside = Storage::SetAside(path, &renameError);
    // True when the file could not be moved. Save then refuses to write over it, while runs still
    // count in memory.
    fileHeldAside = !aside;
    const std::vector<RunRecord> recovered = rebuildSource ? rebuildSource() : std::vector<RunRecord>{};
    data = HistoryData::Of(recovered);
    Log::Error("run history " + path.string() + " is unreadable (" + problem + "); " +
               (aside ? "set aside as " + aside->string() : "could not set it aside: " + renameError) + "; " +
               (recovered.empty() ? "the history starts empty"
                                  : "rebuilt from " + std::to_string(recovered.size()) + " recovered runs"));
    // With nothing recovered no file is written here; the next Save creates it.
    if (aside && !recovered.empty()) Save();
}

// False does not always mean an error: a disabled, collecting or replaying history skips the write
// silently.
bool RunHistory::Save() {
    if (!enabled || collectInto || GetEngine().Replaying()) return false;
    if (fileHeldAside) {
        Log::Error("the run history " + path.string() + " is unreadable and could not be set aside; not writing over it");
        return false;
    }
    std::string error;
    if (!Storage::WriteAtomic(path, data.ToJson(), &error)) {
        Log::Error("cannot write the run history: " + error);
        return false;
    }
    return true;
}

// Takes a record built by the caller and overwrites its date, which becomes the time of recording,
// and its abandoned mark.
void RunHistory::RecordLeftRun(RunRecord record) {
    if (!enabled || !recording || GetEngine().Replaying()) return;
    record.date = UtcDate();
    record.abandoned = true;
    data.Add(record);
    Save();
    OnChanged.Invoke();
}

void RunHistory::Clear() {
    data.Clear();
    if (enabled) Save();
    OnChanged.Invoke();
}

// A run already under way is not recorded; the next start or restart opens the first one. Two
// handlers hold a reference to the manager, so it must outlive the subscriptions.
void RunHistory::Follow(GameManager& manager) {
    runOpen = false;
    started = manager.OnStart.Subscribe([this] { OpenRun(); });
    restarted = manager.OnRestart.Subscribe([this] { OpenRun(); });
    ended = manager.OnGameOver.Subscribe([this, &manager] { CloseRun(manager, false); });
    abandonedRun = manager.OnRunAbandoned.Subscribe([this, &manager] { CloseRun(manager, true); });
}

void RunHistory::OpenRun() {
    runOpen = true;
    runStartTime = GetEngine().GetTime().time;
    // Copied at the start, so the record names the replay that was current when the run began.
    runReplay = sessionReplay;
}

// Every hit at 0 health raises the game over again; the run is recorded at the first.
void RunHistory::CloseRun(const GameManager& manager, bool abandoned) {
    if (!runOpen) return;
    runOpen = false;
    // Comes after runOpen is cleared, so a run that ended while recording was off cannot be
    // recorded by a later hit. Collecting overrides all three switches.
    if (!collectInto && (!enabled || !recording || GetEngine().Replaying())) return;
    const Time& clock = GetEngine().GetTime();
    RunRecord record;
    // Each source may be absent, and its field then keeps the record's default.
    if (const WaveController* waves = manager.GetWaveController()) record.wave = waves->Wave();
    if (const Player* player = Player::Instance) record.saved = player->SlimeCount();
    if (const MergeBoard* board = MergeBoard::Instance) record.blocks = board->completedCount;
    if (const RunScore* score = RunScore::Instance; score && PlaySettings::Current.points) record.points = score->Points();
    // Kept to the millisecond, so the file reads as the time it is.
    record.playSeconds = std::round(std::max(0.0, clock.time - runStartTime) * 1000) / 1000;
    record.date = UtcDate();
    record.replay = runReplay;
    record.startStep = manager.RunStartFrame();
    record.endStep = clock.frameCount;
    record.abandoned = abandoned;
    // Returns before the data, the file and the listeners are touched; the record has been moved
    // from and must not be used afterwards.
    if (collectInto) {
        collectInto->push_back(std::move(record));
        return;
    }
    // The result of Save is not needed here: after a failed write the run stays in memory and goes
    // out with the next one.
    data.Add(record);
    Save();
    OnChanged.Invoke();
}

// A system may end a paused application without a quit call, so the history is written now.
void RunHistory::OnApplicationPause(bool pause) {
    if (pause) Save();
}

void RunHistory::OnApplicationQuit() { Save(); }
