// A queue of callbacks that any thread may post to and one thread (the main thread, once a
// frame) runs. Callers hand SDKs wrapped callbacks (`Wrap`) that hold the queue weakly:
// once the owner has closed or dropped its queue, whatever arrives later is dropped.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <vector>

class CallbackQueue : public std::enable_shared_from_this<CallbackQueue> {
public:
    static std::shared_ptr<CallbackQueue> Create() { return std::shared_ptr<CallbackQueue>(new CallbackQueue()); }

    // Thread-safe. Dropped once the queue is closed.
    void Post(std::function<void()> callback);
    // Runs, in posting order, the callbacks posted before the call (those they post wait for
    // the next call). Returns how many ran.
    std::size_t RunPending();
    std::size_t Pending() const;
    // Drops what is queued and everything posted from now on.
    void Close();

    // A callback that posts `f` with its arguments (copied) to this queue.
    template <class... Args>
    std::function<void(Args...)> Wrap(std::function<void(Args...)> f) {
        std::weak_ptr<CallbackQueue> weak = weak_from_this();
        return [weak, f = std::move(f)](Args... args) {
            const auto queue = weak.lock();
            if (!queue) return;
            queue->Post([f, copied = std::make_tuple(std::decay_t<Args>(args)...)]() { std::apply(f, copied); });
        };
    }

private:
    CallbackQueue() = default;
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> running;
    bool closed = false;
};
