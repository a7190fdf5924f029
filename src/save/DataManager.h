// The save manager: lives for the whole application run, reads the best saved count from
// the save file when it wakes, raises it when a run beats it, and writes it back: at once when
// a run passes the best (then at most every BEST_WRITE_SECONDS while it keeps rising, so a kill
// loses a few seconds of a record at most), when the end popup shows a new best and whenever
// the application pauses or quits.
// The file is written atomically; an unreadable file is set aside (never overwritten) and
// the run goes on with 0; a failed write is logged and the best stays in memory. A write never
// lowers the best in the file: a larger stored count is kept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "save/SaveData.h"

class DataManager : public Component {
public:
    static inline thread_local DataManager* Instance = nullptr;
    static constexpr const char* FILE_NAME = "CliffSaveFile";
    // The least real time between two writes of a rising best during a run.
    static constexpr double BEST_WRITE_SECONDS = 5;

    // While the engine re-simulates a recorded run, the record that run began with (kept in
    // its replay) is used instead of the file, and nothing is written: the file already holds
    // what the run wrote when it was first played. Without one the file is read as usual.
    static inline thread_local std::optional<::SaveData> replayRecord;

    // The record in the file at `path` as a run starting now would read it (0 when the file
    // is missing or unreadable), without setting anything aside or logging.
    static ::SaveData ReadRecord(const std::filesystem::path& path);

    ::SaveData SaveData() const { return saveData; }
    const std::filesystem::path& Path() const { return path; }

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

    // Sets the best in memory; compares nothing, writes nothing.
    void SaveHighScore(int32_t saveCount) { saveData.highSlimeSaveCount = saveCount; }
    // A run has just made `saveCount` its new best: sets it and writes it now, or, when the
    // file was written less than BEST_WRITE_SECONDS ago, as soon as that time is up.
    void KeepNewBest(int32_t saveCount);
    // Writes the record now, keeping the file's count when it is larger (and taking it into
    // memory). False (logged) when the write failed.
    bool SavePlayerData();

private:
    void LoadData();

    std::filesystem::path path;
    ::SaveData saveData;
    bool fileHeldAside = false;  // an unreadable file could not be moved: never write over it
    bool bestUnwritten = false;  // a new best waits for its write
    double lastWrite = -BEST_WRITE_SECONDS;  // real seconds since the start of the last write
};
