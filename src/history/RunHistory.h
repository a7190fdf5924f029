// The player's history of runs: lives for the whole application run (like the save manager),
// adds a record of every run at its game over, or when the player abandons it, and keeps the
// totals and the latest runs in "history.json" in the data directory, written atomically at
// every record and whenever the application pauses or quits. It is off unless the application
// or a QA script turns it on, so the simulator and the tests never write the file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "history/HistoryData.h"
#include "platform/Component.h"
#include "platform/Event.h"

class Engine;
class GameManager;

class RunHistory : public Component {
public:
    static inline thread_local RunHistory* Instance = nullptr;
    static constexpr const char* FILE_NAME = "history.json";
    static constexpr const char* OBJECT_NAME = "RunHistory";

    // Turns the history on (or off) for every one made from now on by this thread, and for
    // the live one: the application calls it for a player's game.
    static void EnableByDefault(bool on = true);
    // Where an unreadable history file is rebuilt from (the runs recovered from elsewhere, in
    // the order they were played). Without one, or when it yields no run, the history starts
    // empty. Set by the application, for this thread.
    static void SetRebuildSource(std::function<std::vector<RunRecord>()> source);

    // The live history, or a new one on an object of its own (asleep until the scene being
    // built wakes): the scenes call it so that one is always there.
    static RunHistory& Ensure(Engine& engine);

    // Kept: the file is read (the first time), written, and runs are recorded. Off, nothing
    // is read or written and no run is recorded.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    // Runs are added while on (the default). Neither a run played again from its replay
    // (while the engine replays) nor one played while this is off counts as another run.
    bool Recording() const { return recording; }
    void SetRecording(bool on) { recording = on; }
    // The file name of the replay the session is recorded into (the archive's): the record
    // of every run that starts from now on names it. Set by the application, for this thread.
    static inline thread_local std::string sessionReplay;
    // Rebuilding from replays: while set, the runs this thread's histories record go here
    // instead, even while the engine replays, and no file is read or written.
    static inline thread_local std::vector<RunRecord>* collectInto = nullptr;

    const HistoryData& Data() const { return data; }
    const std::filesystem::path& Path() const { return path; }
    // Forgets every run, and writes the empty history when it is kept.
    void Clear();

    // Raised when Enabled() changes, and after every change of what the history holds.
    Event OnChanged;

    // Follows the runs of the game scene's manager: its start and restarts open a run, its
    // game over or an abandon records it once.
    void Follow(GameManager& manager);

    void Awake() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

    // A run that was not followed here (one left for Continue and dropped from the title): recorded
    // as it is, dated now, while runs are recorded.
    void RecordLeftRun(RunRecord record);

    // Writes the file now (only when kept, and not while the engine replays). False (logged
    // when it failed) when the write failed or the file cannot be written over.
    bool Save();

private:
    void Load();
    void OpenRun();
    void CloseRun(const GameManager& manager, bool abandoned);

    static inline thread_local bool enabledByDefault = false;
    static inline thread_local std::function<std::vector<RunRecord>()> rebuildSource;

    std::filesystem::path path;
    HistoryData data;
    bool enabled = false;
    bool recording = true;
    bool loaded = false;
    bool fileHeldAside = false;  // an unreadable file could not be moved: never write over it
    bool runOpen = false;        // the followed run has started and is not recorded yet
    double runStartTime = 0;     // game time at the run's start
    std::string runReplay;
    Event::Subscription started, restarted, ended, abandonedRun;
};
