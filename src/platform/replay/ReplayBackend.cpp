// The replay's backend: each step's recorded pointer and key events are pushed as a device
// would push them; the screen's size and the commands are set by the caller before the step.
#include "platform/replay/ReplayBackend.h"

#include "platform/Engine.h"
#include "platform/input/Input.h"

const ReplayStep* ReplayBackend::At(int64_t step) {
    while (next < replay.steps.size() && replay.steps[next].step < step) ++next;
    return next < replay.steps.size() && replay.steps[next].step == step ? &replay.steps[next] : nullptr;
}

void ReplayBackend::PollInput(Engine& engine) {
    const ReplayStep* entry = At(static_cast<int64_t>(engine.GetTime().frameCount));
    if (!entry) return;
    Input& input = engine.GetInput();
    for (const ReplayEvent& event : entry->events) {
        if (event.kind == ReplayEvent::Kind::Pointer) input.PushPointer(event.pointer);
        if (event.kind == ReplayEvent::Kind::Key) input.PushKey(event.key, event.down);
    }
}
