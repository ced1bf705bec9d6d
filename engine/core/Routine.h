#pragma once
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <functional>
#include <utility>

namespace brim {

class RoutineRunner;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Frame, ScaledTime, RealTime, Condition, Routine };
    Kind kind = Kind::Frame;
    double until = 0.0;
    std::function<bool()> condition;
    std::uint64_t routine = 0;
};

// The return type of a resumable routine (a C++20 coroutine). Nothing runs until the
// routine is started on a component; it then runs at once up to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineRunner* runner = nullptr;
        std::uint64_t id = 0;
        RoutineWait wait;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Names a started routine; reads as finished once it has ended or been stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
// Starts a nested routine on the same owner and waits for it to end.
struct NestedAwaiter {
    Routine child;
    std::uint64_t childId = 0;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await NextFrame(): resume in the next frame, after its Update. Runs even at time scale 0.
inline detail::WaitAwaiter NextFrame() { return {RoutineWait{}}; }
// co_await WaitForSeconds(s): s seconds of the scaled game clock (frozen at time scale 0).
detail::WaitAwaiter WaitForSeconds(double seconds);
// co_await WaitForSecondsRealtime(s): s seconds of the unscaled clock.
detail::WaitAwaiter WaitForSecondsRealtime(double seconds);
// co_await WaitUntil(pred): checked once per frame.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);
// co_await handle: until that routine has ended or been stopped.
detail::WaitAwaiter operator co_await(RoutineHandle other);
// co_await SomeRoutine(...): run it nested and go on in the frame it ends. It is part of
// the outer routine: stopping that one stops it too.
inline detail::NestedAwaiter operator co_await(Routine&& child) { return {std::move(child)}; }

}  // namespace brim
