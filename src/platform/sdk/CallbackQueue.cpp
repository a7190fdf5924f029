/*
 * Post and RunPending share `pending` under the mutex, but the callbacks run from `running` with
 * the mutex released. A callback may therefore post again without deadlock, and its post waits in
 * `pending` for the next run.
 */
#include "platform/sdk/CallbackQueue.h"

void CallbackQueue::Post(std::function<void()> callback) {
    const std::lock_guard guard(mutex);
    if (!closed) pending.push_back(std::move(callback));
}

std::size_t CallbackQueue::RunPending() {
    {
        const std::lock_guard guard(mutex);
        running.swap(pending);
    }
    const std::size_t count = running.size();
    for (auto& callback : running) {
        if (closed) break;
        callback();
    }
    running.clear();
    return count;
}

std::size_t CallbackQueue::Pending() const {
    const std::lock_guard guard(mutex);
    return pending.size();
}

void CallbackQueue::Close() {
    const std::lock_guard guard(mutex);
    closed = true;
    pending.clear();
}
