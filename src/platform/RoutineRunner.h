// Runs the engine's timed routines: keeps them in start order, resumes those whose wait is
// over, and ends those whose owner is stopped. Allocates only when a routine starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Routine.h"

class Component;

// Identifies one started routine; stays valid (and reads as not running) after it ends.
struct RoutineId {
    uint64_t value = 0;
    bool operator==(const RoutineId&) const = default;
};

class RoutineRunner {
public:
    explicit RoutineRunner(const Time& clock);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs `routine` up to its first wait and keeps it if it did not finish.
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;

    // Frame step 3: resumes the routines whose scaled, real or next-frame wait is over.
    void ResumeFrame();
    // Frame step 6: resumes the routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    std::size_t Count() const;
    // Calls visit(id, wait, until, sinceFrame) for every running routine, in start order, with
    // what it waits for (Routine::promise_type); allocates nothing.
    template <class Visit>
    void ForEachWait(Visit&& visit) const {
        for (const Entry& entry : entries) {
            if (!entry.handle || entry.cancelled) continue;
            const Routine::promise_type& p = entry.handle.promise();
            visit(entry.id, p.wait, p.until, p.sinceFrame);
        }
    }
    void Reserve(std::size_t count) { entries.reserve(count); }

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint64_t id = 0;
        bool executing = false;
        bool cancelled = false;
    };

    void Resume(std::size_t index);
    void End(Entry& entry);
    void Compact();
    bool Due(const Routine::promise_type& p) const;

    const Time& clock;
    std::vector<Entry> entries;
    uint64_t nextId = 1;
    int passDepth = 0;      // >0 while a resume pass walks the entries
    bool hasDead = false;
};
