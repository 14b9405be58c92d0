#pragma once
// Timed routines as C++20 coroutines. A routine belongs to a Behaviour (StartRoutine) and ends
// with it: disabling or destroying the component stops all of its routines.
//
//   Routine Co_Blink() { while (true) { Toggle(); co_await WaitSeconds(0.5f); } }
//   StartRoutine(Co_Blink());
//
// A started routine runs at once up to its first co_await; later steps run in the frame loop
// after Update. `co_await OtherRoutine()` runs the inner routine to its end first.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace Platform {

class Routine {
public:
    enum class WaitKind { None, GameTime, RealTime, Frame, Predicate, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;         // game or real time to resume at
        int64_t frame = 0;        // frame number to resume at
        std::function<bool()> predicate;
        std::unique_ptr<Routine> child;
        std::exception_ptr error;

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return bool(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Resumes the routine when what it waits for has come; returns false once it has ended.
    // An exception thrown inside ends the routine and is rethrown to the caller.
    bool Step();

    // Awaiting a routine runs it as a child.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    bool Ready() const;
    Handle handle_ = nullptr;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

using RoutineId = uint64_t;

// A routine that runs action once, seconds of game time from now: the body of DelayCall.
Routine DelayedAction(std::function<void()> action, float seconds);

} // namespace Platform
