// The recorder: events go into a reserved list during play and are formatted and appended
// to the file only when it flushes.
#include "platform/replay/ReplayRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/detail/DataFile.h"
#include "platform/input/Input.h"

// Reserves both buffers up front so that recording during play does not normally allocate. The
// starting screen is the header's, so the first Capture records a size only if it differs.
ReplayRecorder::ReplayRecorder(ReplayHeader header, bool keepHistory)
    : header(std::move(header)), keepHistory(keepHistory), lastScreen(this->header.screen) {
    pending.reserve(EVENT_CAPACITY);
    buffer.reserve(BUFFER_CAPACITY);
}

// Closes the files without flushing: events still pending are lost unless Flush or End was called
// before.
ReplayRecorder::~ReplayRecorder() {
    for (Output& output : files)
        if (output.descriptor >= 0) ::close(output.descriptor);
}

// Points an output at a file. A new file is emptied and given the history so far; with `append`
// the file has to exist, as O_CREAT is not passed, and is taken to hold its earlier lines already.
bool ReplayRecorder::OpenOutput(Output& output, const std::filesystem::path& file, bool append, std::string& error) {
    std::string problem;
    const int opened =
        DataFile::OpenRegular(file, {append ? O_WRONLY | O_APPEND : O_WRONLY | O_CREAT | O_TRUNC}, problem);
    if (opened < 0) {
        error = problem;
        return false;
    }
    // The old file is closed only after the new one has opened, so a failed open leaves the
    // current recording running.
    if (output.descriptor >= 0) ::close(output.descriptor);
    output.descriptor = opened;
    output.path = file;
    output.failed = false;
    if (!append) Write(output, History());
    if (!output.failed) return true;
    error = "cannot write '" + file.string() + "'";
    return false;
}

bool ReplayRecorder::Open(const std::filesystem::path& file, std::string& error) {
    return OpenOutput(files[NAMED], file, false, error);
}

bool ReplayRecorder::OpenArchive(const std::filesystem::path& file, bool append, std::string& error) {
    return OpenOutput(files[ARCHIVE], file, append, error);
}

// Sets the marks as if `step` had just been captured and written, so the step count to the next
// flush starts there and an unchanged screen is not recorded again.
void ReplayRecorder::ContinueAfter(int64_t step, const Screen& screen) {
    lastCaptured = lastWritten = lastFlushStep = step;
    lastScreen = screen;
}

void ReplayRecorder::Add(const Pending& event) {
    if (ended) return;
    // When the list is full, only the steps before this event's are written out, since writing
    // part of a step would give it two lines and Parse refuses a repeated step. If the whole list
    // belongs to this step, nothing is flushed and the list grows.
    if (pending.size() == pending.capacity()) FlushThrough(event.step - 1);
    pending.push_back(event);
}

void ReplayRecorder::Capture(Engine& engine) {
    const auto step = static_cast<int64_t>(engine.GetTime().frameCount);
    lastCaptured = step;
    const Screen& screen = engine.GetScreen();
    if (screen.width != lastScreen.width || screen.height != lastScreen.height) {
        Pending event;
        event.step = step;
        event.kind = ReplayEvent::Kind::Screen;
        event.screen = screen;
        Add(event);
        lastScreen = screen;
    }
    const Input& input = engine.GetInput();
    for (const PointerEvent& pointer : input.PointerEvents()) {
        Pending event;
        event.step = step;
        event.kind = ReplayEvent::Kind::Pointer;
        event.pointer = pointer;
        Add(event);
    }
    // The input keeps what each key did in the step, not the order of its changes: a key
    // pressed and released in one step went down first when it is up now, else up first.
    for (uint8_t k = 1; k < static_cast<uint8_t>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        const bool pressed = input.GetKeyDown(key), released = input.GetKeyUp(key);
        if (!pressed && !released) continue;
        const bool heldNow = input.GetKey(key);
        // With a single change the first entry is enough: a press gives true, a release alone
        // gives false.
        bool order[2] = {pressed, !released};  // one change
        int changes = 1;
        if (pressed && released) {
            // A tap, up again by now, gives down then up; a key held before, released and pressed
            // again gives up then down.
            order[0] = !heldNow;
            order[1] = heldNow;
            changes = 2;
        }
        for (int i = 0; i < changes; ++i) {
            Pending event;
            event.step = step;
            event.kind = ReplayEvent::Kind::Key;
            event.key = key;
            event.down = order[i];
            Add(event);
        }
    }
    const double time = engine.GetTime().time;
    // Whichever limit is reached first triggers the write, so the amount lost to a kill is bounded
    // both in game time and in steps.
    if (time - lastFlushTime >= FLUSH_SECONDS || step - lastFlushStep >= FLUSH_STEPS) {
        FlushThrough(step);
        // A step with no event still marks how far the run got, for a file cut by a kill.
        if (lastWritten < step) {
            ReplayFile::StepBegin(buffer, step);
            ReplayFile::StepEnd(buffer);
            WriteBuffer();
            // Keeps this step from getting a second line, which Parse would refuse.
            lastWritten = step;
        }
        lastFlushTime = time;
        lastFlushStep = step;
    }
}

void ReplayRecorder::RecordCommand(const Engine& engine, std::vector<std::string> words) {
    Pending event;
    // A command belongs to the step about to run: recorded at frame 41 it is stored under 42, the
    // number Capture then uses, so both end up in the same line.
    event.step = static_cast<int64_t>(engine.GetTime().frameCount) + 1;
    event.kind = ReplayEvent::Kind::Command;
    event.command = commands.size();
    commands.push_back(std::move(words));
    Add(event);
}

// Turns the pending events up to lastStep into lines in the buffer, without writing them. It
// relies on events being added in step order: for steps 5, 5 and 6 with lastStep 5, the first
// opens a line, the second joins it after a comma, and the third stays pending.
void ReplayRecorder::FormatThrough(int64_t lastStep) {
    std::size_t taken = 0;
    int64_t open = 0;  // the step whose line is being written, 0 for none
    for (; taken < pending.size() && pending[taken].step <= lastStep; ++taken) {
        const Pending& event = pending[taken];
        if (event.step != open) {
            if (open != 0) ReplayFile::StepEnd(buffer);
            ReplayFile::StepBegin(buffer, event.step);
            open = event.step;
            lastWritten = std::max(lastWritten, event.step);
        } else {
            ReplayFile::EventSeparator(buffer);
        }
        switch (event.kind) {
            case ReplayEvent::Kind::Screen: ReplayFile::AppendScreen(buffer, event.screen); break;
            case ReplayEvent::Kind::Command: ReplayFile::AppendCommand(buffer, commands[event.command]); break;
            case ReplayEvent::Kind::Pointer: ReplayFile::AppendPointer(buffer, event.pointer); break;
            case ReplayEvent::Kind::Key: ReplayFile::AppendKey(buffer, event.key, event.down); break;
        }
    }
    if (open != 0) ReplayFile::StepEnd(buffer);
    // Erasing keeps the vector's capacity, so the room reserved at the start goes on being used.
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(taken));
    if (pending.empty()) commands.clear();
}

void ReplayRecorder::FlushThrough(int64_t lastStep) {
    if (pending.empty() || pending.front().step > lastStep) return;
    FormatThrough(lastStep);
    WriteBuffer();
}

// Commands recorded for the coming step stay until that step has been captured, so that
// each step is one line.
void ReplayRecorder::Flush() { FlushThrough(lastCaptured); }

void ReplayRecorder::End(int64_t step, std::string_view hash) {
    if (ended) return;
    // Set first, so that Add drops later events and a second End does nothing.
    ended = true;
    // Takes everything, including commands for a step that will not run; that is why Parse lets
    // the end be one less than the last step.
    FormatThrough(INT64_MAX);
    buffer += ReplayFile::EndLine(step, hash);
    buffer += '\n';
    WriteBuffer();
}

void ReplayRecorder::WriteBuffer() {
    if (buffer.empty()) return;
    // The history grows whether or not the files can be written, so an output opened later still
    // gets the run from its start.
    if (keepHistory) history += buffer;
    for (Output& output : files) Write(output, buffer);
    buffer.clear();
}

// Without keepHistory this is the header alone, so a file opened during the run then lacks the
// steps written before.
std::string ReplayRecorder::History() const {
    return ReplayFile::HeaderLine(header) + "\n" + history;
}

// write() may take only part of the text: if 60 of 100 bytes go out, the loop goes on with the
// other 40. A call interrupted by a signal is tried again.
void ReplayRecorder::Write(Output& output, std::string_view text) {
    if (output.descriptor < 0 || output.failed) return;
    while (!text.empty()) {
        const ssize_t written = ::write(output.descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // Marks only this output, so the error is logged once and the other file goes on being
            // written.
            output.failed = true;
            Log::Error("the replay " + output.path.string() + " cannot be written: " + std::strerror(errno) +
                       "; recording stops here");
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}
