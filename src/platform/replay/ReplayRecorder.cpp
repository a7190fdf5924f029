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

ReplayRecorder::ReplayRecorder(ReplayHeader header, bool keepHistory)
    : header(std::move(header)), keepHistory(keepHistory), lastScreen(this->header.screen) {
    pending.reserve(EVENT_CAPACITY);
}

ReplayRecorder::~ReplayRecorder() {
    if (descriptor >= 0) ::close(descriptor);
}

bool ReplayRecorder::Open(const std::filesystem::path& file, std::string& error) {
    std::string problem;
    const int opened = DataFile::OpenRegular(file, {O_WRONLY | O_CREAT | O_TRUNC}, problem);
    if (opened < 0) {
        error = problem;
        return false;
    }
    if (descriptor >= 0) ::close(descriptor);
    descriptor = opened;
    path = file;
    failed = false;
    Write(History());
    if (!failed) return true;
    error = "cannot write '" + path.string() + "'";
    return false;
}

void ReplayRecorder::Add(const Pending& event) {
    if (ended) return;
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
        bool order[2] = {pressed, !released};  // one change
        int changes = 1;
        if (pressed && released) {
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
    if (time - lastFlushTime >= FLUSH_SECONDS || step - lastFlushStep >= FLUSH_STEPS) {
        FlushThrough(step);
        // A step with no event still marks how far the run got, for a file cut by a kill.
        if (lastWritten < step) {
            ReplayStep mark;
            mark.step = step;
            const std::string line = ReplayFile::StepLine(mark) + "\n";
            if (keepHistory) history += line;
            Write(line);
            lastWritten = step;
        }
        lastFlushTime = time;
        lastFlushStep = step;
    }
}

void ReplayRecorder::RecordCommand(const Engine& engine, std::vector<std::string> words) {
    Pending event;
    event.step = static_cast<int64_t>(engine.GetTime().frameCount) + 1;
    event.kind = ReplayEvent::Kind::Command;
    event.command = commands.size();
    commands.push_back(std::move(words));
    Add(event);
}

std::string ReplayRecorder::FormatThrough(int64_t lastStep) {
    std::string text;
    ReplayStep step;
    const auto finish = [&] {
        if (step.events.empty()) return;
        text += ReplayFile::StepLine(step);
        text += '\n';
        step.events.clear();
    };
    std::size_t taken = 0;
    for (; taken < pending.size() && pending[taken].step <= lastStep; ++taken) {
        const Pending& event = pending[taken];
        if (event.step != step.step) {
            finish();
            step.step = event.step;
            lastWritten = std::max(lastWritten, event.step);
        }
        ReplayEvent out;
        out.kind = event.kind;
        out.screen = event.screen;
        out.pointer = event.pointer;
        out.key = event.key;
        out.down = event.down;
        if (event.kind == ReplayEvent::Kind::Command) out.words = std::move(commands[event.command]);
        step.events.push_back(std::move(out));
    }
    finish();
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(taken));
    if (pending.empty()) commands.clear();
    return text;
}

void ReplayRecorder::FlushThrough(int64_t lastStep) {
    if (pending.empty() || pending.front().step > lastStep) return;
    const std::string text = FormatThrough(lastStep);
    if (keepHistory) history += text;
    Write(text);
}

// Commands recorded for the coming step stay until that step has been captured, so that
// each step is one line.
void ReplayRecorder::Flush() { FlushThrough(lastCaptured); }

void ReplayRecorder::End(int64_t step, std::string_view hash) {
    if (ended) return;
    ended = true;
    std::string text = FormatThrough(INT64_MAX);
    text += ReplayFile::EndLine(step, hash);
    text += '\n';
    if (keepHistory) history += text;
    Write(text);
}

std::string ReplayRecorder::History() const {
    return ReplayFile::HeaderLine(header) + "\n" + history;
}

void ReplayRecorder::Write(std::string_view text) {
    if (descriptor < 0 || failed) return;
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failed = true;
            Log::Error("the replay " + path.string() + " cannot be written: " + std::strerror(errno) +
                       "; recording stops here");
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}
