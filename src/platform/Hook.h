#pragma once
// The one way a lower part of the game reaches a higher one that it may not include: the lower
// part declares a set of hooks (a struct of static Hook members named after what it reaches,
// such as the in-game header), the higher part assigns them when it wakes and clears them when
// it goes. A call with nothing assigned logs one line and returns the type's default, so that
// the lower part runs, and is tested, without the higher one.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/Log.h"

namespace Platform {

template <class Signature> class Hook;

template <class R, class... Args> class Hook<R(Args...)> {
public:
    // name: "Set.Member", as the log line names an unassigned hook.
    explicit Hook(const char* name) : name_(name) {}

    Hook& operator=(std::function<R(Args...)> call) {
        call_ = std::move(call);
        return *this;
    }
    void Clear() { call_ = nullptr; }
    explicit operator bool() const { return bool(call_); }

    R operator()(Args... args) const {
        if (call_) return call_(std::forward<Args>(args)...);
        Log::Info(std::string("[") + name_ + "] nothing is assigned: the call is skipped");
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    const char* name_;
    std::function<R(Args...)> call_;
};

} // namespace Platform
