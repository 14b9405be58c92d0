#include "platform/Routine.h"

#include "platform/Time.h"

namespace Platform {

namespace {
// Frames advance game time in steps of 1/60 s; a wait that lands on a step boundary must not
// miss it by a rounding error.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

Routine Routine::promise_type::get_return_object() { return Routine(Handle::from_promise(*this)); }

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::Ready() const {
    auto& p = handle_.promise();
    switch (p.wait) {
    case WaitKind::None: return true;
    case WaitKind::GameTime: return Time::timeAsDouble() + kTimeEpsilon >= p.until;
    case WaitKind::RealTime: return Time::realtimeAsDouble() + kTimeEpsilon >= p.until;
    case WaitKind::Frame: return Time::frameCount() >= p.frame;
    case WaitKind::Predicate: return p.predicate();
    case WaitKind::Child: return false;
    }
    return true;
}

bool Routine::Step() {
    if (Done()) return false;
    auto& p = handle_.promise();
    if (p.wait == WaitKind::Child) {
        if (p.child->Step()) return true;
        p.child.reset();
    } else if (!Ready()) {
        return true;
    }
    // Resume; an awaited child starts at once and, when it ends without waiting, so does the
    // rest of this routine, all in the same frame.
    while (true) {
        p.wait = WaitKind::None;
        p.predicate = nullptr;
        handle_.resume();
        if (p.error) {
            auto error = p.error;
            p.error = nullptr;
            std::rethrow_exception(error);
        }
        if (handle_.done() || p.wait != WaitKind::Child) break;
        if (p.child->Step()) return true;
        p.child.reset();
    }
    return !handle_.done();
}

void Routine::await_suspend(Handle parent) {
    auto& p = parent.promise();
    p.wait = WaitKind::Child;
    p.child = std::make_unique<Routine>(std::move(*this));
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::WaitKind::GameTime;
    h.promise().until = Time::timeAsDouble() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::WaitKind::RealTime;
    h.promise().until = Time::realtimeAsDouble() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::WaitKind::Frame;
    h.promise().frame = Time::frameCount() + 1;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::WaitKind::Predicate;
    h.promise().predicate = std::move(predicate);
}

Routine DelayedAction(std::function<void()> action, float seconds) {
    co_await WaitSeconds{seconds};
    if (action) action();
}

} // namespace Platform
