// A multicast list of parameterless callbacks (the game's `On...` fields).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

class Event {
public:
    using Handler = std::function<void()>;

    // Subscriptions are made at start-up; raising never allocates.
    void Subscribe(Handler handler) { handlers.push_back(std::move(handler)); }
    Event& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }

    // Raises the handlers in subscription order. A handler added while raising runs
    // from the next raise on; raising an empty list does nothing.
    void Invoke() const {
        const std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count; ++i) handlers[i]();
    }

    std::size_t Count() const { return handlers.size(); }
    void Clear() { handlers.clear(); }

private:
    // A deque, so that a handler subscribing another while it runs is not moved under itself.
    std::deque<Handler> handlers;
};
