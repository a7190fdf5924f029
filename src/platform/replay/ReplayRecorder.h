// Records the replay of a run as it is played: the engine hands it each step's input right
// after the backend's poll, and commands set between the steps are added by their runner.
// Lines are kept in memory and appended to the file now and then, never every step; a timed
// flush marks the step it happened in, so a file cut by a kill still says how far the run got.
// A flush formats into a buffer reserved at the start, so recording allocates nothing while a
// run is played (QA commands aside). It writes to up to two files: the archive's copy in the
// data directory and the one --record or a script's `record` names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay/ReplayFile.h"

class Engine;

class ReplayRecorder {
public:
    // Events kept between two flushes before a flush is forced (reserved once).
    static constexpr std::size_t EVENT_CAPACITY = 4096;
    // Game seconds between two flushes, and the most steps (a time scale of 0 stops game time).
    // A kill loses at most this much play, so Continue gives back all but a second.
    static constexpr double FLUSH_SECONDS = 1;
    static constexpr int64_t FLUSH_STEPS = 120;
    // The flush's line buffer, reserved once: the longest a full list of events formats to.
    static constexpr std::size_t BUFFER_CAPACITY = EVENT_CAPACITY * 96;

    // `keepHistory`: every line stays in memory too, so that Open can write the run so far to
    // a file named later (a QA script's `record`).
    explicit ReplayRecorder(ReplayHeader header, bool keepHistory = false);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Writes the replay so far to `path` (made afresh) and appends to it from now on; a
    // file opened before stops where it is. The replay so far is whole only with keepHistory
    // or before the first flush. False with `error` ("PATH: reason") when it
    // cannot be written.
    bool Open(const std::filesystem::path& path, std::string& error);
    bool IsOpen() const { return files[NAMED].descriptor >= 0; }
    const std::filesystem::path& Path() const { return files[NAMED].path; }

    // The archive's copy: made afresh with the replay so far, or, with `append`, an existing
    // file that holds the run's lines up to the last captured step already (a continued run),
    // appended to from now on. False with `error` when it cannot be opened.
    bool OpenArchive(const std::filesystem::path& path, bool append, std::string& error);
    const std::filesystem::path& ArchivePath() const { return files[ARCHIVE].path; }
    // A recorder that goes on with a run restored up to `step` on `screen`: the next line is
    // for a later step and a screen of another size is recorded as it changes.
    void ContinueAfter(int64_t step, const Screen& screen);

    // Frame step 1, after the backend's poll: the screen's size if it changed, and the step's
    // pointer and key events.
    void Capture(Engine& engine);
    // A command that changes play, carried out between two steps: recorded for the next step.
    void RecordCommand(const Engine& engine, std::vector<std::string> words);
    // Appends what is kept to the file (with the application's pause and quit).
    void Flush();
    // The run ended after `step` with the state hash `hash`: the last lines and the end line.
    void End(int64_t step, std::string_view hash);
    bool Ended() const { return ended; }

    // Every line so far, header first (with keepHistory; else the header alone).
    std::string History() const;

private:
    struct Pending {
        int64_t step = 0;
        ReplayEvent::Kind kind = ReplayEvent::Kind::Pointer;
        PointerEvent pointer;
        Key key = Key::Unknown;
        bool down = false;
        Screen screen;
        std::size_t command = 0;  // index into `commands`
    };

    struct Output {
        std::filesystem::path path;
        int descriptor = -1;
        bool failed = false;  // a write failed: logged once, nothing more is written there
    };
    static constexpr std::size_t ARCHIVE = 0, NAMED = 1;

    void Add(const Pending& event);
    // Formats the lines of the kept events up to `lastStep` (which leave the list) into
    // `buffer`, after what it holds.
    void FormatThrough(int64_t lastStep);
    void FlushThrough(int64_t lastStep);
    // Writes `buffer` to the files (and the history) and empties it.
    void WriteBuffer();
    static void Write(Output& output, std::string_view text);
    bool OpenOutput(Output& output, const std::filesystem::path& file, bool append, std::string& error);

    ReplayHeader header;
    bool keepHistory;
    std::string history;  // the lines after the header, with keepHistory
    std::vector<Pending> pending;
    std::vector<std::vector<std::string>> commands;
    Screen lastScreen;
    double lastFlushTime = 0;
    int64_t lastFlushStep = 0;
    int64_t lastCaptured = 0;
    int64_t lastWritten = 0;  // the latest step a line was made for
    std::string buffer;
    Output files[2];
    bool ended = false;
};
