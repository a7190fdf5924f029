// A small callable stored inline (no heap): the completion of a tween. It holds any callable
// whose captures fit in CAPACITY bytes (a `this` pointer, an ObjectRef and a few numbers);
// a larger capture is refused at compile time. Keep handles, not raw pointers, in captures.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

class TweenCallback {
public:
    static constexpr std::size_t CAPACITY = 64;

    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}  // NOLINT: reads as "no callback"

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TweenCallback> &&
                                                !std::is_same_v<std::decay_t<F>, std::nullptr_t>>>
    TweenCallback(F&& f) {  // NOLINT: made implicitly from a lambda
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= CAPACITY, "the completion captures too much: keep it to a few handles");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "the completion is over-aligned");
        static_assert(std::is_nothrow_move_constructible_v<Stored>, "the completion must move without throwing");
        new (storage) Stored(std::forward<F>(f));
        ops = &OpsFor<Stored>;
    }

    TweenCallback(TweenCallback&& other) noexcept { MoveFrom(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { Reset(); }

    explicit operator bool() const { return ops != nullptr; }
    void operator()() { ops->invoke(storage); }

    void Reset() {
        if (!ops) return;
        ops->destroy(storage);
        ops = nullptr;
    }

private:
    struct Ops {
        void (*invoke)(void*);
        void (*move)(void* to, void* from);  // move-constructs into `to`, destroys `from`
        void (*destroy)(void*);
    };
    template <class F>
    static constexpr Ops OpsFor{
        [](void* p) { (*static_cast<F*>(p))(); },
        [](void* to, void* from) {
            new (to) F(std::move(*static_cast<F*>(from)));
            static_cast<F*>(from)->~F();
        },
        [](void* p) { static_cast<F*>(p)->~F(); },
    };

    void MoveFrom(TweenCallback& other) {
        if (!other.ops) return;
        other.ops->move(storage, other.storage);
        ops = other.ops;
        other.ops = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage[CAPACITY];
    const Ops* ops = nullptr;
};
