/*
 * Keeps handlers in a list of slots, where a live slot and its Subscription point at each other:
 * the slot by address, the Subscription by index. Moving a Subscription or packing the list
 * therefore has to mend the other side. Ending one only marks its slot; DropRemoved destroys the
 * handler once no raise is walking the list.
 */
#include "platform/Event.h"

#include <utility>

Event::Subscription::Subscription(Event& event, std::size_t slot) : event(&event), slot(slot) {
    event.slots[slot].owner = this;
}

Event::Subscription::Subscription(Subscription&& other) noexcept : event(other.event), slot(other.slot) {
    other.event = nullptr;
    if (event) event->slots[slot].owner = this;
}

Event::Subscription& Event::Subscription::operator=(Subscription&& other) noexcept {
    if (this == &other) return *this;
    Unsubscribe();
    event = other.event;
    slot = other.slot;
    other.event = nullptr;
    if (event) event->slots[slot].owner = this;
    return *this;
}

void Event::Subscription::Unsubscribe() {
    if (!event) return;
    Event* from = event;
    // Cleared before Remove, which may destroy the handler and whatever it captured, even this
    // subscription; no member is touched afterwards.
    event = nullptr;
    from->Remove(slot);
}

Event::~Event() {
    for (Slot& s : slots)
        if (s.owner) s.owner->event = nullptr;
}

Event::Subscription Event::Subscribe(Handler handler) {
    slots.push_back({std::move(handler), nullptr});
    ++live;
    return Subscription(*this, slots.size() - 1);
}

void Event::Invoke() {
    // Ends the raise even when a handler throws, so that removed handlers still go.
    struct Raise {
        Event& event;
        explicit Raise(Event& event) : event(event) { ++event.raising; }
        ~Raise() {
            if (--event.raising == 0 && event.removed) event.DropRemoved();
        }
    } raise(*this);
    // Fixed up front, so slots appended by handlers wait; indices hold because packing waits for
    // the outermost raise.
    const std::size_t count = slots.size();
    for (std::size_t i = 0; i < count; ++i)
        if (slots[i].owner) slots[i].handler();
}

void Event::Clear() {
    for (Slot& s : slots) {
        if (!s.owner) continue;
        s.owner->event = nullptr;
        s.owner = nullptr;
    }
    live = 0;
    removed = true;
    if (raising == 0) DropRemoved();
}

void Event::Remove(std::size_t slot) {
    slots[slot].owner = nullptr;
    --live;
    removed = true;
    if (raising == 0) DropRemoved();
}

void Event::DropRemoved() {
    // Destroying a handler destroys what it captured, which may end other subscriptions of
    // this event: those are only marked while the list is being packed, then packed in turn.
    ++raising;
    while (removed) {
        removed = false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i].owner) continue;
            if (kept != i) {
                // With slots A, removed, C, C moves from 2 to 1 and its subscription's index
                // follows. The assignment destroys the old handler there, which may end C's own
                // subscription, hence the owner check below.
                slots[kept] = std::move(slots[i]);
                slots[i].owner = nullptr;
                if (slots[kept].owner) slots[kept].owner->slot = kept;
            }
            ++kept;
        }
        slots.resize(kept);
    }
    --raising;
}
