// Timed routines: C++20 coroutines started by a component and resumed by the engine once
// per frame. A routine awaits one of:
//   co_await WaitSeconds{s};      s seconds of scaled game time (follows the time scale)
//   co_await WaitRealSeconds{s};  s seconds of real time
//   co_await NextFrame{};         the next frame
//   co_await EndOfFrame{};        the end of the current frame (after drawing)
// A routine runs at once, when it is started, up to its first wait. Waits always last at
// least until the next frame, except EndOfFrame. A routine ends when it returns, when its
// owner is stopped, or when its owner's object is deactivated or destroyed; an ended routine
// never resumes. A change of game state never stops a routine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

#include "platform/Time.h"
#include "platform/detail/FramePool.h"

class Routine {
public:
    enum class Wait : uint8_t { None, Scaled, Real, NextFrame, EndOfFrame };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;          // clock reading at which the wait ends
        uint64_t sinceFrame = 0;   // frame in which the wait began
        const Time* clock = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        // Frames come from a per-thread recycler, so routines started in play cost no heap.
        static void* operator new(std::size_t size) { return detail::FramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FramePool::Free(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    // Hands the coroutine over to the runner.
    Handle Release() { return std::exchange(handle, nullptr); }

private:
    Handle handle;
};

namespace detail {
struct RoutineAwait {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitSeconds : detail::RoutineAwait {
    double seconds = 0;
    explicit WaitSeconds(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Routine::Wait::Scaled;
        p.until = p.clock->time + seconds;
        p.sinceFrame = p.clock->frameCount;
    }
};

struct WaitRealSeconds : detail::RoutineAwait {
    double seconds = 0;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Routine::Wait::Real;
        p.until = p.clock->unscaledTime + seconds;
        p.sinceFrame = p.clock->frameCount;
    }
};

struct NextFrame : detail::RoutineAwait {
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Routine::Wait::NextFrame;
        p.sinceFrame = p.clock->frameCount;
    }
};

struct EndOfFrame : detail::RoutineAwait {
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = Routine::Wait::EndOfFrame;
        p.sinceFrame = p.clock->frameCount;
    }
};
