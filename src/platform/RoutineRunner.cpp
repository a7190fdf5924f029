/*
 * Drives coroutines kept in one vector in start order. Start runs a new routine to its first wait,
 * the two frame passes resume those that are due, and Resume hands finished or cancelled ones to
 * End. A running routine can start and stop others, so entries are addressed by index, End just
 * marks one that is executing, and `passDepth` puts off Compact until no pass is under way.
 */
#include "platform/RoutineRunner.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Log.h"

// Swallowing the exception lets the coroutine reach its final suspend point, where Resume sees it
// as done and ends it.
void Routine::promise_type::unhandled_exception() noexcept {
    // Nothing in a frame throws; a routine that does is ended with one error line.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine ended with an error: ") + e.what());
    } catch (...) {
        Log::Error("a routine ended with an unknown error");
    }
}

RoutineRunner::RoutineRunner(const Time& c) : clock(c) { entries.reserve(256); }

RoutineRunner::~RoutineRunner() {
    for (auto& entry : entries)
        if (entry.handle) entry.handle.destroy();
}

RoutineId RoutineRunner::Start(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    // Must precede the first resume: the waits read the clock through this pointer.
    handle.promise().clock = &clock;
    const uint64_t id = nextId++;
    entries.push_back(Entry{handle, owner, id});
    if (owner) ++owner->routineCount;
    // Keeps a Stop made inside the routine from compacting the vector and shifting its index.
    ++passDepth;
    Resume(entries.size() - 1);
    --passDepth;
    if (passDepth == 0) Compact();
    return RoutineId{id};
}

void RoutineRunner::Resume(std::size_t index) {
    entries[index].executing = true;
    const Routine::Handle handle = entries[index].handle;
    handle.resume();
    // `entries` may have grown (and moved) while the routine ran.
    Entry& entry = entries[index];
    entry.executing = false;
    // A cancel during the run was only recorded; with `executing` cleared, End can now destroy the
    // frame.
    if (entry.cancelled || handle.done()) End(entry);
}

void RoutineRunner::End(Entry& entry) {
    if (!entry.handle) return;
    if (entry.executing) {
        entry.cancelled = true;  // ended by itself or a callee: destroyed when it suspends
        return;
    }
    entry.handle.destroy();
    entry.handle = nullptr;
    if (entry.owner) --entry.owner->routineCount;
    entry.owner = nullptr;
    hasDead = true;
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& entry : entries)
        if (entry.id == id.value && entry.handle) End(entry);
    if (passDepth == 0) Compact();
}

void RoutineRunner::StopAll(const Component* owner) {
    if (!owner || owner->routineCount == 0) return;
    for (auto& entry : entries)
        if (entry.owner == owner && entry.handle) End(entry);
    if (passDepth == 0) Compact();
}

// A cancelled routine reads as not running even while its code is still executing.
bool RoutineRunner::IsRunning(RoutineId id) const {
    for (const auto& entry : entries)
        if (entry.id == id.value) return entry.handle && !entry.cancelled;
    return false;
}

// A zero-second wait begun in frame 10 has already reached `until`, yet resumes in frame 11 at the
// earliest.
bool RoutineRunner::Due(const Routine::promise_type& p) const {
    if (p.sinceFrame >= clock.frameCount) return false;  // began this frame: not before the next
    constexpr double epsilon = 1e-7;                      // absorbs the clock's rounding
    switch (p.wait) {
        case Routine::Wait::Scaled: return clock.time + epsilon >= p.until;
        case Routine::Wait::Real: return clock.unscaledTime + epsilon >= p.until;
        case Routine::Wait::NextFrame: return true;
        default: return false;
    }
}

void RoutineRunner::ResumeFrame() {
    ++passDepth;
    // Routines started during the pass are appended beyond `count`; Start has already run them to
    // their first wait.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!entries[i].handle || entries[i].cancelled || entries[i].executing) continue;
        if (Due(entries[i].handle.promise())) Resume(i);
    }
    --passDepth;
    if (passDepth == 0) Compact();
}

void RoutineRunner::ResumeEndOfFrame() {
    ++passDepth;
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!entries[i].handle || entries[i].cancelled || entries[i].executing) continue;
        // There is no frame test, so a wait begun this frame ends this frame. A routine that waits
        // again here is not revisited in this pass.
        if (entries[i].handle.promise().wait == Routine::Wait::EndOfFrame) Resume(i);
    }
    --passDepth;
    if (passDepth == 0) Compact();
}

void RoutineRunner::Compact() {
    if (!hasDead) return;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.handle; }),
                  entries.end());
    hasDead = false;
}

std::size_t RoutineRunner::Count() const {
    std::size_t count = 0;
    for (const auto& entry : entries)
        if (entry.handle && !entry.cancelled) ++count;
    return count;
}
