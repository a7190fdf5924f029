// Plays a replay's input back: a backend that, at each step, pushes the pointer and key
// events the replay holds for it, and leaves the drawing to the backend it wraps (the null
// one headless, the offscreen one for a screenshot).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Backend.h"
#include "platform/replay/ReplayFile.h"

class ReplayBackend final : public Backend {
public:
    // `replay` and `drawing` must outlive the backend.
    ReplayBackend(const ReplayFile& replay, Backend& drawing) : replay(replay), drawing(drawing) {}

    // The replay's entry for `step`, or null when it had no event then. Steps are asked for
    // in increasing order.
    const ReplayStep* At(int64_t step);

    void PollInput(Engine& engine) override;
    void Render(Engine& engine) override { drawing.Render(engine); }
    const char* Name() const override { return "replay"; }

private:
    const ReplayFile& replay;
    Backend& drawing;
    std::size_t next = 0;  // the first entry not yet passed
};
