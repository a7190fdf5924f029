// A multicast list of parameterless callbacks (the game's `On...` fields). Every handler has
// an owner that ends it, so a callback never outlives what it calls: a component listens for
// its own life (Component::Listen); other code keeps the Subscription that Subscribe returns.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>

class Event {
public:
    using Handler = std::function<void()>;

    // One handler on one event, move-only. Destroying it (or Unsubscribe) removes the handler;
    // once the event is gone or cleared it is inactive and its end does nothing.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Unsubscribe(); }

        void Unsubscribe();
        bool Active() const { return event != nullptr; }

    private:
        friend class Event;
        Subscription(Event& event, std::size_t slot);

        Event* event = nullptr;
        std::size_t slot = 0;  // the handler's place in the event's list
    };

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event();

    // Subscriptions are made at start-up; raising never allocates. The handler runs until the
    // returned subscription ends.
    [[nodiscard]] Subscription Subscribe(Handler handler);

    // Raises the handlers in subscription order. A handler added while raising runs from the
    // next raise on. A handler removed while raising (by itself or by another) is not called
    // again, later in this raise included; one that is running finishes, and is destroyed once
    // the outermost raise is over. Raising an empty list does nothing.
    void Invoke();

    // The handlers subscribed now.
    std::size_t Count() const { return live; }
    // Removes every handler; their subscriptions become inactive.
    void Clear();

private:
    struct Slot {
        Handler handler;
        Subscription* owner = nullptr;  // nullptr once removed
    };
    void Remove(std::size_t slot);
    void DropRemoved();

    // A deque, so that a handler subscribing another while it runs is not moved under itself.
    std::deque<Slot> slots;
    std::size_t live = 0;
    int raising = 0;  // raises under way; removed slots stay in place until none is
    bool removed = false;
};
