#pragma once
// Exceptions never cross the frame loop: each step of a frame, and each behaviour's hook, runs
// guarded on its own, an exception being logged and the frame going on.

#include <exception>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Node.h"

namespace Platform::Core {

template <class F> void Guard(const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(std::string(where) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(where) + ": unknown exception");
    }
}

// Runs hook on every behaviour below root that is live now, each guarded on its own.
template <class Hook> void NotifyLive(Node& root, const char* where, Hook hook) {
    std::vector<Behaviour*> all;
    root.GetComponentsInChildren(all, false);
    for (auto* b : all)
        if (b->isActiveAndEnabled()) Guard(where, [&] { hook(*b); });
}

} // namespace Platform::Core
