/*
 * Turns changes in a node's activity and a component's enabled flag into awake, enable and disable
 * calls, and runs the routines a behaviour owns. RefreshLive compares the wanted live state with
 * the stored one and calls OnActivation on a change; Behaviour then joins or leaves the engine's
 * live list, and leaving also stops its routines. The routine methods share stepping_: while it is
 * above zero, stopped slots are only marked, and EraseStopped removes them once the count is back
 * at zero.
 */
#include "platform/Component.h"

#include <exception>

#include "platform/ClassRegistry.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/core/EngineCore.h"

namespace Platform {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
}

bool Component::isActiveAndEnabled() const { return live_; }

const ClassInfo* Component::Class() const { return ClassRegistry::Of(typeid(*this)); }

void Component::RefreshLive() {
    bool active = node_ && node_->activeInHierarchy();
    // Awake happens once, when the node is first active, even if the component is disabled;
    // OnEnable also needs enabled_.
    if (active && !awake_) {
        awake_ = true;
        OnAwake();
    }
    bool live = active && enabled_;
    if (live == live_) return;
    // Stored before the callback, so a nested RefreshLive from OnEnable or OnDisable does not
    // report the same change again.
    live_ = live;
    OnActivation(live);
}

namespace {
RoutineId nextRoutineId = 1;

template <class F> bool Guarded(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    } catch (...) {
        Log::Exception("unknown exception in a routine");
    }
    return false;
}
} // namespace

Behaviour::~Behaviour() {
    if (auto* engine = Core::EngineCore::Get()) engine->UnregisterLive(this);
}

void Behaviour::OnActivation(bool active) {
    auto* engine = Core::EngineCore::Get();
    if (active) {
        if (engine) engine->RegisterLive(this);
        OnEnable();
    } else {
        if (engine) engine->UnregisterLive(this);
        // Routines belong to the component's live time.
        StopAllRoutines();
        OnDisable();
    }
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!routine.Valid()) return 0;
    RoutineId id = nextRoutineId++;
    routines_.push_back({id, std::move(routine)});
    // The first step runs now, up to the routine's first wait.
    ++stepping_;
    // The index still finds this slot after the step: a nested start only appends, and erasing is
    // held back while stepping_ is above zero.
    size_t index = routines_.size() - 1;
    // Stays false when Step throws, so a failed routine is stopped just like a finished one.
    bool running = false;
    Guarded([&] { running = routines_[index].routine.Step(); });
    if (!running) routines_[index].stopped = true;
    --stepping_;
    EraseStopped();
    return id;
}

void Behaviour::StopRoutine(RoutineId id) {
    for (auto& slot : routines_)
        if (slot.id == id) slot.stopped = true;
    EraseStopped();
}

void Behaviour::StopAllRoutines() {
    for (auto& slot : routines_) slot.stopped = true;
    EraseStopped();
}

size_t Behaviour::RunningRoutineCount() const {
    size_t n = 0;
    for (auto& slot : routines_) n += !slot.stopped;
    return n;
}

RoutineId Behaviour::DelayCall(std::function<void()> action, float seconds) {
    return StartRoutine(DelayedAction(std::move(action), seconds));
}

void Behaviour::StepRoutines() {
    ++stepping_;
    // Routines started during this pass have had their first step already.
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        bool running = false;
        Guarded([&] { running = routines_[i].routine.Step(); });
        if (!running) routines_[i].stopped = true;
    }
    --stepping_;
    EraseStopped();
}

void Behaviour::EraseStopped() {
    // A routine may stop itself (or its owner) while it runs: its frame is destroyed only once
    // no routine of this behaviour is executing.
    if (stepping_ > 0) return;
    std::erase_if(routines_, [](const Slot& s) { return s.stopped; });
}

} // namespace Platform
